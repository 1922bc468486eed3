#pragma once

#include "Model/Removal/RemoveDisplayItem.h"

#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

class GenericExtItem;
class SimpleFileTree;

// A row of the review screen for an extension with related files: the
// files' rows, then the extension's own row, as sub rows removed together.
// Its name and icon are the extension's at creation; its size is the
// extension's total, taken once, when the extension's sizes are all known.
class RemoveDisplayGroupedExtensionItem : public RemoveDisplayItem {
public:
    static std::shared_ptr<RemoveDisplayGroupedExtensionItem> initWithExtensionItem(
        const std::shared_ptr<GenericExtItem>& item, const Items& subItems);
    RemoveDisplayGroupedExtensionItem(PassKey key, std::shared_ptr<GenericExtItem> item);

    QIcon getCachedIcon() const override { return m_cachedIcon; }
    QString getCachedName() const override { return m_cachedName; }
    int64_t getCachedSize() const override { return m_cachedSize; }
    // Empty until the size was taken.
    QString getCachedDisplaySize() const override;
    // Not while the extension's size is being calculated.
    bool isCanRemove() const override;
    void updateCachedSize() override;
    // One file entry per file row, for the review's sub tree.
    const std::shared_ptr<SimpleFileTree>& getCachedSimpleTree() const { return m_cachedFakeFileTree; }
    const std::shared_ptr<GenericExtItem>& extItem() const { return m_extItem; }

private:
    const std::shared_ptr<GenericExtItem> m_extItem;
    QIcon m_cachedIcon;
    QString m_cachedName;
    int64_t m_cachedSize = 0;
    std::optional<QString> m_cachedDisplaySize;
    std::shared_ptr<SimpleFileTree> m_cachedFakeFileTree;
};
