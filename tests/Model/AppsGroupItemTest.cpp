#include "AppItemsTestDoubles.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/AppsList/AppsListSorter.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"

#include <QDir>

#include <gtest/gtest.h>

namespace AppsGroupItemTestFile {

using namespace AppItemsTest;
using RelatedFilesTest::foundFile;
using RelatedFilesTest::writeFile;

namespace {

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

std::shared_ptr<DomainGroupIdentifier> groupDomain(const QString& id)
{
    return DomainGroupIdentifier::initWithGroupId(id);
}

// A listed application with its bundle and a cache file.
std::shared_ptr<BaseAppItem> listedApp(TestListsOwner& owner, const QString& bundleId, const QString& bundlePath)
{
    writeBundle(
        bundlePath, { { "CFBundleIdentifier", bundleId }, { "CFBundleDisplayName", bundleId.section('.', -1) } });
    auto item = std::dynamic_pointer_cast<BaseAppItem>(owner.apps->addAppWithIdentifier(bundleDomain(bundleId)));
    addFoundFile(item, bundlePath, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
    const QString cache = home() + "/Library/Caches/" + bundleId;
    writeFile(cache + "/data");
    addFoundFile(item, cache, APP_DEPENDENCY_GROUP_TYPE_CACHES);
    return item;
}

// The description the search makes of a suite folder with the given
// applications in it.
std::shared_ptr<AppsGroupInfo> suiteInfo(const QString& folder, const QStringList& bundleIds)
{
    auto info = std::make_shared<AppsGroupInfo>(folder, QFileInfo(folder).fileName());
    info->setGroupPath(folder);
    for (const QString& id : bundleIds) {
        const QString path = folder + "/" + id.section('.', -1) + ".app";
        writeBundle(path, { { "CFBundleIdentifier", id } });
        info->addSeparatedBundle(SeparatedBundleItem::initWithBundle(bundleAt(path), bundleDomain(id)));
    }
    return info;
}

std::shared_ptr<AppDependencyItem> itemOf(const std::shared_ptr<BaseAppItem>& app, int32_t type, const QString& path)
{
    const auto group = app->getDependencies()->getGroupWithType(type);
    return group ? group->getItemWithPath(path) : nullptr;
}

// A group of plain members with chosen names and dates, without lists.
struct MemberTraits {
    QString name;
    std::optional<int> createdDaysAgo;
    std::optional<int> usedDaysAgo;
};

std::shared_ptr<AppsGroupItem> groupOfMembers(const QString& groupName, const std::vector<MemberTraits>& allTraits)
{
    const auto groupId = groupDomain("g-" + groupName);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    AppsGroupItem::Members members;
    for (const auto& traits : allTraits) {
        auto member = SingleAppItem::initWithIdentifier(DomainChildIdentifier::initWithIndependentDomainIdentifier(
            bundleDomain("com.member." + traits.name), groupId));
        member->displayInfo()->setDisplayName(traits.name);
        if (traits.createdDaysAgo)
            member->displayInfo()->setCreationDate(now.addDays(-*traits.createdDaysAgo));
        if (traits.usedDaysAgo)
            member->displayInfo()->setLastAccessDate(now.addDays(-*traits.usedDaysAgo));
        members.push_back(member);
    }
    return AppsGroupItem::initWithIdentifier(groupId, members, std::make_shared<AppsGroupInfo>(groupName, groupName));
}

QStringList namesOf(const AppsGroupItem::Members& members)
{
    QStringList names;
    for (const auto& member : members)
        names << member->displayName();
    return names;
}

} // namespace

TEST(AppsGroupItem, MembersShareTheGroupsFileItems)
{
    auto owner = TestListsOwner::install();
    const QString folder = "/Applications/Suite";
    const auto writer = listedApp(*owner, "com.suite.writer", "/Applications/Writer.app");
    const auto painter = listedApp(*owner, "com.suite.painter", "/Applications/Painter.app");
    writeBundle(folder + "/writer.app", { { "CFBundleIdentifier", "com.suite.writer" } });
    writeBundle(folder + "/painter.app", { { "CFBundleIdentifier", "com.suite.painter" } });
    writeFile(folder + "/Shared Resources/fonts.dat");
    auto info = suiteInfo(folder, { "com.suite.writer", "com.suite.painter", "com.suite.unlisted" });
    info->addFolderEntryAtPath(folder + "/Shared Resources");
    ASSERT_EQ(info->filesFromFolderCombining().size(), 1u);

    const auto group = owner->addGroup(info);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->domainIdentifier()->uniqueIdentifier(), "g:" + folder);
    EXPECT_EQ(group->displayName(), "Suite");
    EXPECT_EQ(group->commonPath(), folder);
    EXPECT_EQ(group->getInteractiveURL(), QUrl::fromLocalFile(folder));
    EXPECT_TRUE(group->isGroupContainer());
    EXPECT_TRUE(group->isExpanded());
    EXPECT_FALSE(group->isLeftover());
    EXPECT_TRUE(group->getBinaryName().isEmpty());
    ASSERT_EQ(group->childrenCopy().size(), 2u) << "the unlisted application is skipped";
    EXPECT_EQ(group->displayCountOfChildren(), 2);

    for (const auto& member : group->childrenCopy()) {
        EXPECT_EQ(member->parentItem(), group);
        EXPECT_TRUE(member->isGroupContainerItem());
        const auto child = std::dynamic_pointer_cast<DomainChildIdentifier>(member->domainIdentifier());
        ASSERT_TRUE(child);
        const auto standalone
            = child->independentDomainIdentifier()->uniqueIdentifier() == "bi:com.suite.writer" ? writer : painter;
        const QString cache = home() + "/Library/Caches/" + standalone->getBundleId();
        const auto cacheItem = itemOf(member, APP_DEPENDENCY_GROUP_TYPE_CACHES, cache);
        ASSERT_TRUE(cacheItem) << "the listed application's files are copied in";
        EXPECT_EQ(cacheItem, itemOf(standalone, APP_DEPENDENCY_GROUP_TYPE_CACHES, cache));
        EXPECT_EQ(cacheItem, itemOf(group, APP_DEPENDENCY_GROUP_TYPE_CACHES, cache));
        EXPECT_FALSE(itemOf(member, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES,
            standalone->getDependencies()->getGroupWithType(0)->getItemWithIndex(0)->getPath()))
            << "not the stand-alone bundle";
        const QString inner = folder + "/" + standalone->getBundleId().section('.', -1) + ".app";
        const auto innerBundle = itemOf(member, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES, inner);
        ASSERT_TRUE(innerBundle);
        EXPECT_EQ(innerBundle, itemOf(group, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES, inner));

        // One selection, whichever way the file is reached.
        group->getDependencies()->getGroupWithType(APP_DEPENDENCY_GROUP_TYPE_CACHES)->setSelection(true);
        EXPECT_TRUE(cacheItem->isSelectedForRemove());
    }
    const auto shared = itemOf(group, APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT, folder + "/Shared Resources");
    EXPECT_EQ(shared, info->filesFromFolderCombining().front());
    EXPECT_TRUE(group->hasAppNotInTrash());
}

TEST(AppsGroupItem, CommonPathOnlyWhenSomethingIsThere)
{
    struct Case {
        const char* name;
        QString groupPath;
        std::function<void(const QString&)> make;
        bool expected;
    };
    const std::vector<Case> cases = {
        { "folder", "/Applications/Here", [](const QString& p) { QDir().mkpath(p); }, true },
        { "dangling link", "/Applications/Link", [](const QString& p) { QFile::link("/nowhere", p); }, true },
        { "nothing", "/Applications/Missing", [](const QString&) {}, false },
        { "no path", QString(), [](const QString&) {}, false },
    };
    for (const auto& c : cases) {
        c.make(c.groupPath);
        auto info = std::make_shared<AppsGroupInfo>(QString("id-") + c.name, "Name");
        info->setGroupPath(c.groupPath);
        const auto group = AppsGroupItem::initWithInfo(info);
        ASSERT_TRUE(group) << c.name;
        EXPECT_EQ(group->commonPath(), c.expected ? c.groupPath : QString()) << c.name;
        EXPECT_EQ(group->getInteractiveURL().isValid(), c.expected) << c.name;
        EXPECT_FALSE(group->getIcon().isNull()) << c.name;
        EXPECT_EQ(group->displayCountOfChildren(), 0) << c.name;
        EXPECT_FALSE(group->getCreationDate().isValid()) << c.name;
    }
    EXPECT_FALSE(AppsGroupItem::initWithInfo(nullptr));
}

TEST(AppsGroupItem, AddAndRemoveTellTheListenersOnlyWhenSomethingChanges)
{
    const auto group = groupOfMembers("Tools", { { "One", {}, {} } });
    auto listener = std::make_shared<RecordingDataListener>();
    group->listeners().add(listener);
    const auto one = group->childrenCopy().front();
    const QString g = group->domainIdentifier()->uniqueIdentifier();

    // A second item with a member's identifier.
    group->add(SingleAppItem::initWithIdentifier(one->domainIdentifier()));
    EXPECT_TRUE(listener->log.isEmpty());
    EXPECT_EQ(group->childrenCopy().size(), 1u);

    // Not a member: another group's, and nobody's.
    const auto other = groupOfMembers("Other", { { "Two", {}, {} } });
    group->remove(other->childrenCopy().front());
    group->remove(SingleAppItem::initWithIdentifier(bundleDomain("com.loose")));
    EXPECT_TRUE(listener->log.isEmpty());

    group->remove(one);
    const QString m = one->domainIdentifier()->uniqueIdentifier();
    EXPECT_EQ(listener->log,
        QStringList({ "will:" + g, "willParent:" + m + ">" + g, "didParent:" + m + ">" + g, "did:" + g }));
    EXPECT_FALSE(one->parentItem());
    EXPECT_TRUE(group->childrenCopy().empty());
    EXPECT_EQ(group->savedChildren().size(), 1u);
    EXPECT_EQ(group->filteredChildren().size(), 1u);

    listener->log.clear();
    group->add(one);
    EXPECT_EQ(listener->log,
        QStringList({ "will:" + g, "willParent:" + m + ">" + g, "didParent:" + m + ">" + g, "did:" + g }));
    EXPECT_EQ(one->parentItem(), group);
}

TEST(AppsGroupItem, FilterShowsMatchingMembers)
{
    const auto group
        = groupOfMembers("Office Suite", { { "Writer", {}, {} }, { "Painter", {}, {} }, { "Wordy", {}, {} } });
    struct Case {
        QString text;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        { "", { "Writer", "Painter", "Wordy" } },
        { QString(), { "Writer", "Painter", "Wordy" } },
        { "oFFICE", { "Writer", "Painter", "Wordy" } },
        { "paint", { "Painter" } },
        { "w", { "Writer", "Wordy" } },
        { "nothing", {} },
    };
    for (const auto& c : cases) {
        group->applyFilter(c.text);
        EXPECT_EQ(namesOf(group->filteredChildren()), c.shown) << c.text.toStdString();
        EXPECT_EQ(group->displayCountOfChildren(), c.shown.size());
    }
}

TEST(AppsGroupItem, ChildAtIndexWithinTheShownMembersOnly)
{
    const auto group = groupOfMembers("Pair", { { "A", {}, {} }, { "B", {}, {} } });
    group->applyFilter("b");
    EXPECT_FALSE(group->displayChildAtIndex(-1));
    EXPECT_EQ(group->displayChildAtIndex(0), group->childrenCopy()[1]);
    EXPECT_FALSE(group->displayChildAtIndex(1));
}

TEST(AppsGroupItem, SortingReordersTheMembersAndTheShownOrderFollowsTheNextFilter)
{
    const auto group = groupOfMembers("Sorted", { { "Beta", {}, {} }, { "alpha", {}, {} }, { "Gamma", {}, {} } });
    AppsListSorter sorter;
    group->prepareForSortWithSorter(sorter, SortType::NameAToZ);
    EXPECT_EQ(namesOf(group->childrenCopy()), QStringList({ "alpha", "Beta", "Gamma" }));
    EXPECT_EQ(namesOf(group->filteredChildren()), QStringList({ "Beta", "alpha", "Gamma" }));
    group->applyFilter("");
    EXPECT_EQ(namesOf(group->filteredChildren()), QStringList({ "alpha", "Beta", "Gamma" }));
    group->prepareForSortWithSorter(sorter, SortType::NewestItemsFirst);
    EXPECT_EQ(namesOf(group->childrenCopy()), QStringList({ "alpha", "Beta", "Gamma" }));
}

TEST(AppsGroupItem, DatesOverTheMembers)
{
    struct Case {
        const char* name;
        std::vector<MemberTraits> members;
        std::optional<int> created;
        std::optional<int> used;
    };
    const std::vector<Case> cases = {
        { "earliest creation", { { "a", 3, 2 }, { "b", 5, 4 }, { "c", 1, {} } }, 5, 2 },
        { "one without creation", { { "a", 3, {} }, { "b", {}, 4 }, { "c", 1, {} } }, {}, 4 },
        { "first without creation", { { "a", {}, {} }, { "b", 2, {} } }, {}, {} },
        { "empty", {}, {}, {} },
    };
    for (const auto& c : cases) {
        const auto group = groupOfMembers(c.name, c.members);
        const QDateTime created = group->getCreationDate();
        const QDateTime used = group->getLastAccessDate();
        ASSERT_EQ(created.isValid(), c.created.has_value()) << c.name;
        ASSERT_EQ(used.isValid(), c.used.has_value()) << c.name;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (c.created) {
            EXPECT_NEAR(created.daysTo(now), *c.created, 1) << c.name;
        }
        if (c.used) {
            EXPECT_NEAR(used.daysTo(now), *c.used, 1) << c.name;
        }
    }
}

TEST(AppsGroupItem, CombinedPathMayBeRemovedOnlyWithoutTurnedAwayBundles)
{
    const QString folder = "/Applications/Combined";
    auto plain = std::make_shared<AppsGroupInfo>(folder, "Combined");
    const auto group = AppsGroupItem::initWithIdentifier(groupDomain(folder), {}, plain);
    EXPECT_TRUE(group->canRemoveCombinedPath());
    group->addSkipPath(folder + "/Kept.app");
    EXPECT_FALSE(group->canRemoveCombinedPath());
    EXPECT_TRUE(plain->skipBundles().contains(folder + "/Kept.app"));

    // A system application in the suite folder protects the folder too.
    auto withSystem = std::make_shared<AppsGroupInfo>("/System/Applications/Utilities", "Utilities");
    const QString systemApp = "/System/Applications/Utilities/Console.app";
    writeBundle(systemApp, { { "CFBundleIdentifier", "com.system.console" } });
    withSystem->addSeparatedBundle(
        SeparatedBundleItem::initWithBundle(bundleAt(systemApp), bundleDomain("com.system.console")));
    EXPECT_FALSE(AppsGroupItem::initWithIdentifier(groupDomain("u"), {}, withSystem)->canRemoveCombinedPath());
}

TEST(AppsGroupItem, GroupFollowsItsMembersToTheLeftoversAndBack)
{
    auto owner = TestListsOwner::install();
    const QString folder = "/Applications/Pack";
    listedApp(*owner, "com.pack.one", "/Applications/One.app");
    listedApp(*owner, "com.pack.two", "/Applications/Two.app");
    writeBundle(folder + "/one.app", { { "CFBundleIdentifier", "com.pack.one" } });
    writeBundle(folder + "/two.app", { { "CFBundleIdentifier", "com.pack.two" } });
    const auto group = owner->addGroup(suiteInfo(folder, { "com.pack.one", "com.pack.two" }));
    ASSERT_EQ(group->childrenCopy().size(), 2u);
    const auto saved = group->savedChildren();
    EXPECT_EQ(AppsGroupItem::preferedListOfMembers(saved), owner->getList());

    owner->moveAppItem(saved[0], owner->leftovers);
    EXPECT_TRUE(owner->apps->isContainsAppItem(group)) << "one member is still an application";
    EXPECT_FALSE(group->isLeftover());
    EXPECT_EQ(group->childrenCopy().size(), 1u);

    owner->moveAppItem(saved[1], owner->leftovers);
    EXPECT_TRUE(owner->leftovers->isContainsAppItem(group));
    EXPECT_FALSE(owner->apps->isContainsAppItem(group));
    EXPECT_TRUE(group->isLeftover());
    EXPECT_EQ(group->childrenCopy().size(), 2u) << "the saved members are adopted again";
    for (const auto& member : saved) {
        EXPECT_EQ(member->parentItem(), group);
        ASSERT_TRUE(member->preferedGroupIdentifier());
        EXPECT_EQ(member->preferedGroupIdentifier()->uniqueIdentifier(), group->domainIdentifier()->uniqueIdentifier());
    }

    owner->moveAppItem(saved[1], owner->apps);
    EXPECT_TRUE(owner->apps->isContainsAppItem(group));
    EXPECT_FALSE(owner->leftovers->isContainsAppItem(group));
    EXPECT_FALSE(group->isLeftover());
    const auto children = group->childrenCopy();
    EXPECT_NE(std::find(children.begin(), children.end(), saved[1]), children.end());
    EXPECT_EQ(saved[1]->parentItem(), group);
}

TEST(AppsGroupItem, GroupWithoutApplicationFilesLeavesTheModel)
{
    auto owner = TestListsOwner::install();
    const QString folder = "/Applications/Lone";
    listedApp(*owner, "com.lone.app", "/Applications/LoneApp.app");
    writeBundle(folder + "/app.app", { { "CFBundleIdentifier", "com.lone.app" } });
    const auto group = owner->addGroup(suiteInfo(folder, { "com.lone.app" }));
    ASSERT_TRUE(owner->apps->isContainsAppItem(group));
    group->updateInfoBecausePathsChanged();
    EXPECT_TRUE(owner->apps->isContainsAppItem(group)) << "it still holds an application";

    group->remove(group->childrenCopy().front());
    EXPECT_FALSE(owner->apps->isContainsAppItem(group));
}

} // namespace AppsGroupItemTestFile
