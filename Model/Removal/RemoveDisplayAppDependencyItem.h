#pragma once

#include "Model/Removal/RemoveDisplayItem.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class AppDependencyItem;
class SimpleFileTree;
class SizeCalculation;

// A sub row of an application row: one related file, Dock icon or login
// item, which removes itself. Its size is taken once, the first time it is
// known; a Dock icon or login item has none and reports no file.
class RemoveDisplayAppDependencyItem : public RemoveDisplayItem {
public:
    static std::shared_ptr<RemoveDisplayAppDependencyItem> initWithAppDependencyItem(
        const std::shared_ptr<AppDependencyItem>& item);
    RemoveDisplayAppDependencyItem(PassKey, std::shared_ptr<AppDependencyItem> item);

    // The file is gone (or in the Trash while files go there).
    bool isActuallyRemoved() const override;
    // The file's size is known.
    bool isCanRemove() const override;
    // Taken the first time it is asked for: most rows of a long review are
    // never shown.
    QIcon getCachedIcon() const override;
    QString getCachedName() const override { return m_cachedName; }
    int64_t getCachedSize() const override { return m_cachedSize; }
    // Empty until the size was taken; written out when first asked for.
    QString getCachedDisplaySize() const override;
    // What was found inside the file or folder when it was sized; none
    // before, and for what is not a folder.
    const std::shared_ptr<SimpleFileTree>& getCashedSimpleFileTree() const { return m_cashedSimpleFileTree; }
    void updateCachedSize() override;
    void enumerateRemovePairs(const RemovePairBlock& block) override;
    void calculateSizeWithSizeCalculation(SizeCalculation& sizeCalculation) const;
    void enumerateFileURLs(const FileURLBlock& block) const override;
    void enumerateFilePaths(const FilePathBlock& block) const override;

    const QString& cachedPath() const { return m_cachedPath; }
    // 0 a file or folder, 1 a Dock icon, 2 a login item.
    int32_t cachedDepItemType() const { return m_cachedDepItemType; }
    // Other applications hold the file too; removing it takes it from them.
    bool cachedIsShared() const { return m_cachedIsShared; }
    const std::shared_ptr<AppDependencyItem>& item() const { return m_item; }

private:
    const std::shared_ptr<AppDependencyItem> m_item;
    mutable std::optional<QIcon> m_cachedIcon;
    const QString m_cachedName;
    const QString m_cachedPath;
    const int32_t m_cachedDepItemType;
    const bool m_cachedIsShared;
    bool m_isSizeCached = false;
    int64_t m_cachedSize = 0;
    // The bytes the displayed size shows (none for a Dock icon or login
    // item), and their text once asked for.
    std::optional<uint64_t> m_displayedBytes;
    mutable std::optional<QString> m_cachedDisplaySize;
    std::shared_ptr<SimpleFileTree> m_cashedSimpleFileTree;
};
