#pragma once

#include "Model/Extensions/ExtScanner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class ExtScannerBySpotlightDelegate;
class ExtScannerDelegate;

// Finds files for its group twice: a fast look at the top level of a few
// folders, on a global queue, then a Spotlight query over the Mac. The
// completion comes as the query starts; its results reach the group when
// the query has gathered them, or after its 30 seconds at the most.
class ExtScannerBySpotlight : public ExtScanner, public std::enable_shared_from_this<ExtScannerBySpotlight> {
public:
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    void scanWithCompletion(std::function<void()> completion);
    void findItemsInFolders();
    void findItemsInFolderAtPath(const QString& folder);
    // Main thread.
    void findItemsUsingSpotlight();
    QStringList buildSearchFolders() const;
    // Any thread: the paths that still exist and the group takes.
    void createItemsWithPathsBySpotlight(const QStringList& paths);

    std::shared_ptr<ExtScannerBySpotlightDelegate> spotlightSearchDelegate() const;
    void setSpotlightSearchDelegate(const std::shared_ptr<ExtScannerBySpotlightDelegate>& delegate);

private:
    mutable std::mutex m_lock; // guards the search delegate
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    // Weakly: the group holds its scanner.
    std::weak_ptr<ExtScannerBySpotlightDelegate> m_spotlightSearchDelegate;
};
