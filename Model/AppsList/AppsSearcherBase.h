#pragma once

#include "Model/AppsList/BundleIDsSearcherDelegate.h"
#include "Model/AppsList/FileManageAppsSearcherDelegate.h"
#include "Model/AppsList/SpotlightAppsSearcherDelegate.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AppsSearcherDelegate;
class BundleIDsSearcher;
class BundleIdItem;
class FileManageAppsSearcher;
class SpotlightAppsSearcher;

namespace Platform {
class DispatchQueue;
}

// Where an application path was found.
enum SearchSource : int32_t {
    SearchSourceSpotlight = 0,
    SearchSourceFileManager = 1,
    SearchSourceBundleId = 2,
};

// Finds the installed applications of one scan: a metadata query in the scan
// locations, a walk of the scan locations and of the Trash, then the bundle
// identifiers the user's Library mentions. Paths and identifiers reach the
// delegate in batches on its working queue, at most one batch a second,
// then the completion. One searcher per scan.
//
// Every block the searcher schedules holds it, so the delegate may drop its
// reference while a block runs (the separator does, on completion). Nothing
// reaches a delegate that has gone.
class AppsSearcherBase : public SpotlightAppsSearcherDelegate,
                         public FileManageAppsSearcherDelegate,
                         public BundleIDsSearcherDelegate,
                         public std::enable_shared_from_this<AppsSearcherBase> {
public:
    static std::shared_ptr<AppsSearcherBase> init();
    ~AppsSearcherBase() override;

    // Holds the delegate weakly and starts the search; returns once the
    // first step is scheduled.
    void findAppsWithDelegate(const std::shared_ptr<AppsSearcherDelegate>& delegate);

    // SpotlightAppsSearcherDelegate.
    void onSpotlightAppsSearcherDoneWithPaths(const QStringList& paths) override;
    // FileManageAppsSearcherDelegate.
    void onFileManageAppsSearcherFoundAppWithPath(const QString& path) override;
    void onFileManageAppsSearcherStartScanningPath(const QString& path) override;
    bool isCanSearchInHomeFolder() const override;
    void onFileManageAppsSearcherDone() override { }
    // BundleIDsSearcherDelegate.
    void onBundleIDsSearcherFoundBundleIDItem(const std::shared_ptr<BundleIdItem>& item) override;
    void onBundleIDsSearcherDone() override { }

    // The path filter: copies in the system's temporary folders never count;
    // the Applications folder, the home folder and the scan locations do.
    bool shouldDisplayAppWithPath(const QString& path, int32_t fromSource) const;
    // The rest runs on the scanning queue.
    void processAppWithPath(const QString& path, int32_t fromSource);
    void processBundleIdItem(const std::shared_ptr<BundleIdItem>& item);
    bool addAdditionalPathsForBundleID(const QString& bundleId);
    void notifyDelegateAboutFoundAppWithPath(const QString& path);
    void notifyDelegateAboutFoundBundleIdItem(const std::shared_ptr<BundleIdItem>& item);
    void notifyDelegateAboutComplete();

    const std::shared_ptr<Platform::DispatchQueue>& getScanningQueue() const { return m_pScanningQueue; }

protected:
    AppsSearcherBase();

private:
    void continueSearchAfterSpotlightComplete();
    // Whether the last hand-over is more than a second old; if so, it is now.
    bool takeHandOverTurn();
    // Hands the paths found since the last hand-over to the delegate.
    void handOverFoundAppsPaths();
    // Runs the block on the delegate's working queue, holding this searcher;
    // the block is dropped when the delegate has gone by then.
    void scheduleOnWorkingQueue(std::function<void(AppsSearcherDelegate&)> block);

    std::weak_ptr<AppsSearcherDelegate> m_pDelegate;
    const std::shared_ptr<Platform::DispatchQueue> m_pScanningQueue;
    const std::shared_ptr<SpotlightAppsSearcher> m_pSpotlightAppsSearcher;
    const std::shared_ptr<FileManageAppsSearcher> m_pFileManageAppsSearcher;
    const std::shared_ptr<BundleIDsSearcher> m_pBundleIDsSearcher;

    // Touched on the scanning queue only.
    QHash<QString, bool> m_arrProcessedPaths;
    QHash<QString, std::shared_ptr<BundleIdItem>> m_arrProcessedBundleIDs;
    QStringList m_arrFoundAppsPaths;
    std::vector<std::shared_ptr<BundleIdItem>> m_arrFoundBundleIdItems;
    QDateTime m_pDelegateUpdateDate;
};
