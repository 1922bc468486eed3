#pragma once

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"

#include <QIcon>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>

class RemoveDisplayFileItemDelegate;
class RemovedItemDataCollected;

// A row of the review screen for one path that its delegate describes; the
// row removes the path itself, through the file remover. Name, path, icon
// and statistics record are taken from the delegate at creation, while the
// file still exists; the size whenever the size is refreshed.
class RemoveDisplayFileItem : public RemoveDisplayItem, public UnifiedRemoveFileItem {
public:
    using Delegate = std::shared_ptr<RemoveDisplayFileItemDelegate>;

    static std::shared_ptr<RemoveDisplayFileItem> initWithDelegate(const Delegate& delegate);
    RemoveDisplayFileItem(PassKey, const Delegate& delegate);

    QIcon getCachedIcon() const override { return m_cachedIcon; }
    QString getCachedName() const override { return m_cachedName; }
    QString getCachedPath() const { return m_cachedPath; }
    int64_t getCachedSize() const override { return m_cachedFileSize; }
    // None without a path.
    QUrl buildURL() const;
    bool isActuallyRemoved() const override;
    bool isCanRemove() const override;
    void updateCachedSize() override;
    // The row itself, as both halves of its one pair.
    void enumerateRemovePairs(const RemovePairBlock& block) override;
    // Its path once; nothing without a path.
    void enumerateFileURLs(const FileURLBlock& block) const override;
    void enumerateFilePaths(const FilePathBlock& block) const override;
    const Delegate& delegate() const { return m_delegate; }

    QString getUnifiedRemoveFileItemPath() const override { return m_cachedPath; }
    std::shared_ptr<const Platform::ExaminedPlace> examinedPlace() const override { return m_examinedPlace; }
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    // This row itself, not a kind made from it.
    const UnifiedRemoveFileItem* fileItemRemovedAtOnce() const override;
    // Any thread; a success tells the delegate and the statistics on the
    // main queue.
    void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error) override;

private:
    const Delegate m_delegate;
    const QString m_cachedName;
    const QString m_cachedPath;
    const QIcon m_cachedIcon;
    int64_t m_cachedFileSize = 0;
    const std::shared_ptr<RemovedItemDataCollected> m_cachedRemoveData;
    const std::shared_ptr<const Platform::ExaminedPlace> m_examinedPlace;
};
