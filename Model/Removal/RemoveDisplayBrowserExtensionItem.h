#pragma once

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/UnifiedRemoveItem.h"

#include <QIcon>
#include <QString>

#include <memory>

class BrowserPluginExtItem;
class SimpleFileTree;

// The review screen's row for a browser extension. The row is also what the
// engine removes: it hands the removal to its extension, which removes its
// related files and then has its browser forget it.
class RemoveDisplayBrowserExtensionItem : public RemoveDisplayItem, public UnifiedRemoveItem {
public:
    static std::shared_ptr<RemoveDisplayBrowserExtensionItem> initWithDecentralizedExtItem(
        const std::shared_ptr<BrowserPluginExtItem>& item);
    RemoveDisplayBrowserExtensionItem(PassKey key, std::shared_ptr<BrowserPluginExtItem> item);

    QIcon getCachedIcon() const override { return m_icon; }
    QString getCachedName() const override { return m_name; }
    int64_t getCachedSize() const override { return m_size; }
    bool isCanRemove() const override { return true; }
    bool isActuallyRemoved() const override;
    void updateCachedSize() override { }
    void enumerateRemovePairs(const RemovePairBlock& block) override;
    void enumerateFileURLs(const FileURLBlock& block) const override;
    void enumerateFilePaths(const FilePathBlock& block) const override;
    // A new tree at each call: one file entry per related file.
    std::shared_ptr<SimpleFileTree> getCachedSimpleTree() const;
    const std::shared_ptr<BrowserPluginExtItem>& browserPluginExtensionsItem() const { return m_item; }

    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error) override;
    // The extension's browser forgets it.
    std::optional<Platform::Error> finishRemovalFoundDone() override;
    void onUnifiedRemoverPrepareForRemove(const std::shared_ptr<RemoveAccumulator>& accumulator) override;

private:
    const std::shared_ptr<BrowserPluginExtItem> m_item;
    const QIcon m_icon;
    const QString m_name;
    const int64_t m_size;
};
