#pragma once

#include "Model/Leftovers/ContentTrackingBehaviour.h"
#include "Model/Leftovers/TrackedItem.h"

#include <QByteArray>

#include <atomic>
#include <memory>

// The behaviour shared by the leftovers and the extensions: it remembers the
// items present when the user last opened the tab (previousContent, from
// the file, replaced at each save), gathers the items of the last update
// (currentContent) and counts as new those of the update that were not
// there before (newestItems). Until the user has opened the tab once, every
// start is a first start, on which every item counts as new.
//
// The sets are read on the main thread and on the tracking queue and
// replaced on either; each replacement swaps the whole set at once.
class ItemsContentTrackingBehaviour : public ContentTrackingBehaviour,
                                      public std::enable_shared_from_this<ItemsContentTrackingBehaviour> {
public:
    using Items = std::shared_ptr<const TrackedItems>;

    void setListener(const std::shared_ptr<ContentTrackingBehaviourListener>& listener) override;
    // Forgets the new items of the last update.
    void resetInfo() override { resetNewestItems(); }
    void collectInfoForUpdate() override { }
    // Takes the items of the "content" array; a file without one is a first
    // start, an empty array is not.
    void preloadInfo(ContentTrackingData& data) override;
    // The new items: those of the current content not in the previous one;
    // none when the two are equal.
    void updateInfo() override;
    // The current content becomes the previous one and the data's
    // "content" array.
    void saveTo(ContentTrackingData& data) override;

    // The item of one stored element; none in the base.
    virtual std::shared_ptr<TrackedItem> buildItemFromData(const QByteArray& data) const;
    void setCurrentContent(TrackedItems items);
    // The user opened the tab: when an update has gathered the current items
    // and they differ from the saved ones (or on a first start), the listener
    // is asked to save them.
    void saveContent();
    void resetNewestItems();

    Items previousContent() const { return m_previousContent.load(); }
    // None before the first update.
    Items currentContent() const { return m_currentContent.load(); }
    // None after a reset, or when nothing changed.
    Items newestItems() const { return m_newestItems.load(); }
    bool isFirstStart() const { return m_isFirstStart; }
    bool isAllItemsNewest() const { return m_isAllItemsNewest; }

    static inline const QString kContentKey = QStringLiteral("content");

private:
    std::weak_ptr<ContentTrackingBehaviourListener> m_listener;
    std::atomic<Items> m_previousContent { std::make_shared<const TrackedItems>() };
    std::atomic<Items> m_currentContent;
    std::atomic<Items> m_newestItems;
    std::atomic<bool> m_isFirstStart { false };
    std::atomic<bool> m_isAllItemsNewest { false };
};
