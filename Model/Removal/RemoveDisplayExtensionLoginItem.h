#pragma once

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/UnifiedRemoveItemInfoGenerator.h"
#include "Model/Removal/UnifiedRemoveLoginItem.h"

#include <QUrl>

#include <memory>
#include <mutex>

class GenericExtItem;
class LoginItemExtItem;
class RemovedItemDataCollected;

// A row of the review screen for a login item of the user's session (one
// not inside an application's sandbox); the row removes the entry itself,
// through the login-item remover. It reports no files and no size.
class RemoveDisplayExtensionLoginItem : public RemoveDisplayItem,
                                        public UnifiedRemoveLoginItem,
                                        public UnifiedRemoveItemInfoGenerator {
public:
    // A row only for a login item of the session; none for anything else.
    static std::shared_ptr<RemoveDisplayExtensionLoginItem> createWithExtensionLoginItem(
        const std::shared_ptr<GenericExtItem>& item);
    static std::shared_ptr<RemoveDisplayExtensionLoginItem> initWithExtensionLoginItem(
        const std::shared_ptr<LoginItemExtItem>& item);
    RemoveDisplayExtensionLoginItem(PassKey, std::shared_ptr<LoginItemExtItem> item);

    bool isActuallyRemoved() const override;
    bool isCanRemove() const override { return true; }
    QIcon getCachedIcon() const override;
    QString getCachedName() const override;
    int64_t getCachedSize() const override { return 0; }
    QString getCachedDisplaySize() const override { return QString(""); }
    void enumerateRemovePairs(const RemovePairBlock& block) override;

    std::shared_ptr<SessionLoginItemRecord> getSessionLoginItemRecord() const override;
    QString getUnifiedRemoveLoginItemName() const override;
    // None without an executable path.
    QUrl getExecutableURL() const;
    // Takes the statistics record first, then hands itself to the remover.
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;
    // Any thread; a success tells the item and the statistics on the main
    // queue.
    void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error) override;

    const std::shared_ptr<LoginItemExtItem>& item() const { return m_item; }

private:
    const std::shared_ptr<LoginItemExtItem> m_item;
    // Made on the engine's queue, read on the main queue.
    mutable std::mutex m_recordLock;
    std::shared_ptr<RemovedItemDataCollected> m_cachedRemoveInfo;
};
