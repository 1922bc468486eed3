#pragma once

#include "Model/Removal/RemoveDisplayAppItemFactory.h"
#include "Model/Removal/RemoveDisplayItem.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AppDependencyItem;
class AppsListEntry;
class BaseAppItem;
class DomainIdentifier;
class SizeCalculation;

// The review row of an application, a leftover or an application group: one
// sub row per related file, Dock icon and login item it removes. The row
// removes nothing itself; its pairs and files are those of its sub rows. It
// caches what the screen shows (name, number of files, size), so that
// the screen is drawn without walking the application's files again.
class RemoveDisplayAppItem : public RemoveDisplayItem {
public:
    using Dependencies = std::vector<std::shared_ptr<AppDependencyItem>>;

    static std::shared_ptr<RemoveDisplayAppItem> initWithFactory(const RemoveDisplayAppItemFactory& factory);
    RemoveDisplayAppItem(PassKey, std::shared_ptr<AppsListEntry> item, RemoveDisplayAppItemRemoveType removeType);

    void addDependency(const std::shared_ptr<AppDependencyItem>& dependency);
    // The application whose icon the row shows: the screen has its files
    // read off the main thread. None for a row of only some of its files.
    std::shared_ptr<BaseAppItem> iconApplication() const;
    QString getCachedName() const override { return m_cachedName.value_or(QString()); }
    int64_t getCachedSize() const override;
    // Empty until the size was computed.
    QString getCachedDisplaySize() const override;
    // Read from the item every time.
    std::shared_ptr<DomainIdentifier> getCachedId() const;
    // The related files and what was found inside each of them.
    int64_t getCachedDepsCount() const { return m_cachedCountOfDependencies; }
    bool getCachedIsLeftover() const { return m_cachedIsLeftover; }
    // Bundles first, then the other files.
    const Dependencies& getCachedRemoveList() const { return m_cachedRemoveList; }
    // The application's sizes are all known and no scan runs.
    bool isCanRemove() const override;
    // Name, count and leftover mark once; the size whenever it is
    // known and not yet taken.
    void cacheInfo();
    // The sub rows' sizes, then the row's own sum, once.
    void updateCachedSize() override;
    void enumerateRemovePairs(const RemovePairBlock& block) override;
    // The item is no longer this very entry of its list.
    bool isRemovedAppItem() const;
    void calculateSizeWithSizeCalculation(SizeCalculation& sizeCalculation) const;
    // A row without files; the job does not take it.
    bool isEmpty() const override { return getCachedDepsCount() == 0; }
    RemoveDisplayAppItemRemoveType removeType() const { return m_removeType; }
    const std::shared_ptr<AppsListEntry>& item() const { return m_item; }

private:
    void addRelatedFiles(const std::optional<Dependencies>& dependencies);

    const std::shared_ptr<AppsListEntry> m_item;
    const RemoveDisplayAppItemRemoveType m_removeType;
    std::optional<QString> m_cachedName;
    std::optional<QString> m_cachedDisplaySize;
    std::optional<uint64_t> m_cachedSize;
    int64_t m_cachedCountOfDependencies = 0;
    bool m_cachedIsLeftover = false;
    Dependencies m_cachedRemoveList;
};
