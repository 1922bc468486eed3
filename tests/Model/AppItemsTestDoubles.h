#pragma once

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppItemDataListener.h"
#include "Model/AppsList/AppItemListsOwner.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/SingleAppItem.h"
#include "Platform/Foundation/PropertyList.h"
#include "RelatedFilesTestDoubles.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace AppItemsTest {

// The owner of the lists as the items see it: three real lists, items
// moved between them as the applications-list manager moves them (a group
// follows its members after each move of a member).
class TestListsOwner : public AppItemListsOwner {
public:
    static std::shared_ptr<TestListsOwner> install()
    {
        auto owner = std::make_shared<TestListsOwner>();
        AppsList::SetItemFactory([](const std::shared_ptr<DomainIdentifier>& identifier) -> AppsList::Entry {
            return SingleAppItem::initWithIdentifier(identifier);
        });
        AppItemListsOwner::setInstance(owner);
        return owner;
    }

    TestListsOwner() { apps->setLeftoversList(leftovers); }

    List getList() const override { return apps; }
    List getLeftovers() const override { return leftovers; }
    std::shared_ptr<AppsContainer> appByIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const override
    {
        if (auto item = apps->getAppWithIdentifier(identifier))
            return item;
        return leftovers->getAppWithIdentifier(identifier);
    }
    std::shared_ptr<AppsContainer> getAppWithIdentifier(
        const List& list, const std::shared_ptr<DomainIdentifier>& identifier) const override
    {
        const auto target = listFor(list);
        return target ? target->getAppWithIdentifier(identifier) : nullptr;
    }
    std::shared_ptr<AppsContainer> addAppWithIdentifier(
        const List& list, const std::shared_ptr<DomainIdentifier>& identifier) override
    {
        const auto target = listFor(list);
        return target ? target->addAppWithIdentifier(identifier) : nullptr;
    }
    void removeFromModelAppItem(const List& list, const std::shared_ptr<AppsContainer>& item) override
    {
        if (const auto target = listFor(list))
            target->removeFromModelAppItem(std::dynamic_pointer_cast<AppsListEntry>(item));
    }
    void removeFromModelAppItem(const std::shared_ptr<AppsContainer>& item) override
    {
        const auto entry = std::dynamic_pointer_cast<AppsListEntry>(item);
        if (const auto list = entry ? entry->getList() : nullptr)
            list->removeFromModelAppItem(entry);
    }
    void moveAppItem(const std::shared_ptr<AppsContainer>& item, const List& list) override
    {
        const auto entry = std::dynamic_pointer_cast<AppsListEntry>(item);
        if (!entry)
            return;
        ++moves;
        if (const auto from = entry->getList())
            from->removeFromModelAppItem(entry);
        if (const auto to = listFor(list))
            to->addAppItem(entry);
        if (entry->isGroupContainer())
            return;
        for (const auto& group : groups) {
            const auto& saved = group->savedChildren();
            if (std::find(saved.begin(), saved.end(), entry) != saved.end())
                group->moveToPreferedList();
        }
    }

    std::shared_ptr<AppsList> listFor(const List& list) const
    {
        for (const auto& candidate : { apps, leftovers, skipped }) {
            if (list && list.get() == static_cast<AppItemListener*>(candidate.get()))
                return candidate;
        }
        return nullptr;
    }

    // A group built from the description and added to the applications
    // list, as the list does for the search's groups.
    std::shared_ptr<AppsGroupItem> addGroup(const std::shared_ptr<AppsGroupInfo>& info)
    {
        auto group = AppsGroupItem::initWithInfo(info);
        groups.push_back(group);
        apps->addAppItem(group);
        return group;
    }

    std::shared_ptr<AppsList> apps = AppsList::initWithType(AppsList::kApplicationsListType);
    std::shared_ptr<AppsList> leftovers = AppsList::initWithType(AppsList::kLeftoversListType);
    std::shared_ptr<AppsList> skipped = AppsList::initWithType(AppsList::kSystemListType);
    // Kept alive like the manager keeps every group of a scan.
    std::vector<std::shared_ptr<AppsGroupItem>> groups;
    int moves = 0;
};

// Every notice of an item's data listeners, in order, as short texts.
class RecordingDataListener : public AppItemDataListener {
public:
    void onAppItemWillChange(const std::shared_ptr<AppsContainer>& item) override { log << "will:" + name(item); }
    void onAppItemDidChange(const std::shared_ptr<AppsContainer>& item) override { log << "did:" + name(item); }
    void onAppItemWillChangeParent(
        const std::shared_ptr<AppsContainer>& item, const std::shared_ptr<AppsContainer>& group) override
    {
        log << "willParent:" + name(item) + ">" + name(group);
    }
    void onAppItemDidChangeParent(
        const std::shared_ptr<AppsContainer>& item, const std::shared_ptr<AppsContainer>& group) override
    {
        log << "didParent:" + name(item) + ">" + name(group);
    }

    static QString name(const std::shared_ptr<AppsContainer>& item)
    {
        return item ? item->domainIdentifier()->uniqueIdentifier() : QStringLiteral("none");
    }

    QStringList log;
};

// An application bundle at a real path with the Info dictionary entries
// given as key/value pairs of strings.
inline void writeBundle(const QString& path, const QList<QPair<QString, QString>>& info)
{
    QVariantMap dictionary;
    for (const auto& [key, value] : info)
        dictionary.insert(key, value);
    QDir().mkpath(path + "/Contents/MacOS");
    Platform::PropertyList::writeFile(path + "/Contents/Info.plist", dictionary, Platform::PropertyList::Format::Xml);
    RelatedFilesTest::writeFile(path + "/Contents/MacOS/" + QFileInfo(path).completeBaseName());
}

inline std::shared_ptr<BundleDepFileItem> bundleAt(const QString& path)
{
    return BundleDepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), nullptr, 0);
}

inline std::shared_ptr<DomainIdentifier> bundleDomain(const QString& bundleId)
{
    return DomainBundleIdentifier::initWithBundleId(bundleId);
}

// Hands a found file of the path to the item, as the search does: a found
// bundle when a bundle is there.
inline std::shared_ptr<AppDependencyItem> addFoundFile(
    const std::shared_ptr<BaseAppItem>& item, const QString& path, int32_t groupType)
{
    std::shared_ptr<DepFileItem> found
        = BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(path, 0), groupType);
    if (!found)
        found = RelatedFilesTest::foundFile(path, groupType);
    item->dependenciesContainer()->addFileItem(found);
    return AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path);
}

} // namespace AppItemsTest
