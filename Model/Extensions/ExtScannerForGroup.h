#pragma once

#include "Model/Extensions/ExtScanner.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class ExtScannerDelegate;
class GenericExtGroup;
class GenericExtItem;

// What the scanners of one folder share: the group their items belong to,
// the folder they read, and the delegate they hand each item to. The group
// and the folder may be read from any thread.
class ExtScannerForGroup : public ExtScanner, public std::enable_shared_from_this<ExtScannerForGroup> {
public:
    // Hands the item to the delegate, naming this scanner.
    void addItem(const std::shared_ptr<GenericExtItem>& item);

    std::shared_ptr<GenericExtGroup> group() const;
    void setGroup(const std::shared_ptr<GenericExtGroup>& group);
    QString contentPath() const;
    void setContentPath(const QString& path);

protected:
    void setDelegate(const std::shared_ptr<ExtScannerDelegate>& delegate) { m_delegate = delegate; }
    // Any thread, after the last item before the completion (complete).
    void completeWith(const std::function<void()>& completion) { complete(m_delegate, shared_from_this(), completion); }
    // Any thread, after the last item reported after the completion: the
    // delegate hears of it on the main queue, after those items, and before
    // that here when none of them carries a bundle identifier.
    void tellReportedItemsAfterCompletion(bool carryBundleIDs);

private:
    mutable std::mutex m_lock; // guards the group and the content path
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    // Weakly: the group holds its scanner.
    std::weak_ptr<GenericExtGroup> m_group;
    QString m_contentPath;
};
