#pragma once

#include "Core/SimpleSizeCalculationTaskListener.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PathForRemove;

namespace Platform {
class Bundle;
} // namespace Platform

namespace Helper {

class SimpleRemainsInfo;

// Told on the main queue after every size result.
class SimpleRemainsInfoListener {
public:
    virtual ~SimpleRemainsInfoListener() = default;
    virtual void onSimpleRemainsInfoChanged(const std::shared_ptr<SimpleRemainsInfo>& info) = 0;
};

// For one bundle identifier: the bundles of it that arrived in the Trash
// and the leftovers a fixed table of rules finds in the user's Library,
// with the running total of their sizes. The helper has no knowledge base:
// these rules are its whole search. Every leftover lies strictly inside its
// rule's folder, reached without a link on the way. Main thread only.
class SimpleRemainsInfo : public SimpleSizeCalculationTaskListener,
                          public std::enable_shared_from_this<SimpleRemainsInfo> {
    struct PassKey { };

public:
    using Paths = std::vector<std::shared_ptr<PathForRemove>>;

    // Runs the rules and asks for the sizes; none without a bundle.
    static std::shared_ptr<SimpleRemainsInfo> initWithBundle(
        const std::shared_ptr<Platform::Bundle>& bundle, const std::weak_ptr<SimpleRemainsInfoListener>& listener);
    explicit SimpleRemainsInfo(PassKey) { }

    // Another bundle of the same identifier (compared exactly); any other
    // is ignored. The rules do not run again.
    void addBundle(const std::shared_ptr<Platform::Bundle>& bundle);
    // The bundles, then the leftovers.
    void addRemoveObjectPathsToArray(Paths& array) const;
    uint64_t getTotalSize() const { return m_nTotalSize; }

    const QString& bundleID() const { return m_sBundleID; }
    const QString& bundleName() const { return m_sBundleName; }
    const Paths& appObjectPaths() const { return m_arrAppObjectPaths; }
    const Paths& remainsObjectPaths() const { return m_arrRemainsObjectPaths; }

    // Calls the block once, on the main queue, only when no other copy of
    // the application is installed: none that the application registry
    // knows outside "/Volumes" and the Trash, and none that a metadata
    // search finds in "/Applications" or the user's Applications folder
    // within its time limit.
    static void calculateIsCanShowNotificationForBundleWithID(
        const QString& bundleId, std::function<void()> okBlock, double spotlightTimeLimit = 30.0);

    // The folder joined with the name, standardised; null unless it lies
    // strictly inside the folder.
    static QString createSafeToDeletePathInFolder(const QString& folder, const QString& fileName);

    void onSimpleSizeCalculationTaskComplete(const std::shared_ptr<SimpleSizeCalculationTask>& task) override;

private:
    void findRemains();
    void addFileWithSubPath(const QString& subPath, const QString& name, const QString& ext, int32_t type);
    void addPathInSubFolder(const QString& subPath, const QString& prefix, const QString& suffix, int32_t type);
    void addPath(const QString& path, int32_t type);
    // The rule's folder when it lies in the home folder with no link on
    // the way; null otherwise.
    QString ruleFolder(const QString& subPath) const;
    void addSizeOfPath(const QString& path);
    void updateSize(uint64_t size);

    std::weak_ptr<SimpleRemainsInfoListener> m_pListener;
    QString m_sBundleID;
    QString m_sBundleName;
    Paths m_arrAppObjectPaths;
    Paths m_arrRemainsObjectPaths;
    uint64_t m_nTotalSize = 0;
    QString m_homePath;
};

} // namespace Helper
