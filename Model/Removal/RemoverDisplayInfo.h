#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class RemoveDisplayInfoRemovePossibilityChecker;
class RemoveDisplayItem;
class RemoverDisplayInfoListener;
class RemoverDisplayRemovePossibilityCheckListener;

// The removal job behind one review-before-removal screen: the top-level
// rows the user is about to remove, each standing for objects that remove
// themselves, and the folders to delete afterwards when they are empty.
// Main thread only.
class RemoverDisplayInfo : public std::enable_shared_from_this<RemoverDisplayInfo> {
    struct PassKey { };

public:
    using Item = std::shared_ptr<RemoveDisplayItem>;
    using Items = std::vector<Item>;

    static std::shared_ptr<RemoverDisplayInfo> init();
    explicit RemoverDisplayInfo(PassKey);
    ~RemoverDisplayInfo();

    // Kept weakly; replaces the previous one.
    void setListener(const std::shared_ptr<RemoverDisplayInfoListener>& listener);
    void notifyListenerAboutUpdate();

    // Ignores none, a row already in the job and an empty row.
    void addRemoveDisplayItem(const Item& item);
    void iterateItemsWithBlock(const std::function<void(const Item&)>& block) const;
    const Items& items() const { return m_items; }
    // Ignores a null path; no test for duplicates.
    void addEmptyFolderPathForRemove(const QString& path);
    const QStringList& emptyFolderPaths() const { return m_emptyFolderPaths; }
    void setEmptyFolderPaths(QStringList paths) { m_emptyFolderPaths = std::move(paths); }
    // The remove items of every row ever added; never decreases.
    int64_t countOfItemsForRemove() const { return m_countOfItemsForRemove; }

    // Starts the check once, with the rows as they are now; later calls
    // keep the first listener.
    void checkPosibilityOfRemoveWithListener(
        const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener);
    // False until the check found every row removable.
    bool isPossibleToRemove() const;
    const std::shared_ptr<RemoveDisplayInfoRemovePossibilityChecker>& removePossibilityChecker() const
    {
        return m_removePossibilityChecker;
    }

    // The size of the job's files, each path once: the rows not yet marked
    // removed, or every row.
    uint64_t calculateTotalSizeIncludedAlreadyDeleted(bool includeAlreadyDeleted) const;
    // The size fixed when the first try started, else the full size now.
    uint64_t calculateTotalSize() const;
    uint64_t calculateTotalSizeThatNeedToRemove() const;

private:
    std::weak_ptr<RemoverDisplayInfoListener> m_pListener;
    uint64_t m_nTotalSize = 0;
    Items m_items;
    int64_t m_countOfItemsForRemove = 0;
    QStringList m_emptyFolderPaths;
    std::shared_ptr<RemoveDisplayInfoRemovePossibilityChecker> m_removePossibilityChecker;
};
