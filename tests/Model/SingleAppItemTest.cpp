/*
 * Drives a SingleAppItem through its life as application, leftover or group member by adding files
 * to its dependency list and removing them. The groups that hold files decide whether the item
 * counts as an application, and a change of that state can move it between the lists of
 * TestListsOwner, which counts the moves. Names, dates and the main bundle are derived from the
 * same files, so many tests change one file and then read the item again. The last tests compare
 * the dates with those on disk and check that adding files in bulk gives the same result as adding
 * them singly.
 */
#include "AppItemsTestDoubles.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Model/AppsList/BaseAppDisplayInfo.h"
#include "Core/NSURLLastAccessDate.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace SingleAppItemTestFile {

using namespace AppItemsTest;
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

// An installed application of the applications list with its bundle.
std::shared_ptr<SingleAppItem> listedApp(TestListsOwner& owner, const QString& bundleId, const QString& bundlePath)
{
    // The bundle has to be on disk before it is filed below, because the item reads its names from
    // it. For com.vendor.back the shown name becomes "Shown com.vendor.back".
    writeBundle(bundlePath,
        { { "CFBundleIdentifier", bundleId }, { "CFBundleDisplayName", "Shown " + bundleId },
            { "CFBundleExecutable", "exec-" + bundleId } });
    // The item joins the applications list first and gets its bundle second, so it already belongs
    // to a list when its state is worked out.
    auto item = std::dynamic_pointer_cast<SingleAppItem>(owner.apps->addAppWithIdentifier(bundleDomain(bundleId)));
    addFoundFile(item, bundlePath, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
    return item;
}

bool listHolds(const std::shared_ptr<AppsList>& list, const std::shared_ptr<BaseAppItem>& item)
{
    return list->isContainsAppItem(item);
}

} // namespace

// The bundle identifier comes from a bundle domain itself or from the independent part of a child
// domain; the other kinds give an empty string. The letter case is kept here, unlike in the unique
// identifier. Until the item is updated, the binary name simply repeats the bundle identifier.
TEST(SingleAppItem, BundleIdentifierFollowsTheKindOfIdentifier)
{
    const auto bundle = bundleDomain("Com.Vendor.Tool");
    struct Case {
        const char* name;
        std::shared_ptr<DomainIdentifier> identifier;
        QString bundleId;
    };
    const std::vector<Case> cases = {
        { "bundle", bundle, "Com.Vendor.Tool" },
        { "child of bundle", DomainChildIdentifier::initWithIndependentDomainIdentifier(bundle, groupDomain("suite")),
            "Com.Vendor.Tool" },
        { "child of group",
            DomainChildIdentifier::initWithIndependentDomainIdentifier(groupDomain("x"), groupDomain("suite")), "" },
        { "group", groupDomain("suite"), "" },
        { "custom", DomainCustomIdentifier::initWithAppId("tool"), "" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.identifier) << c.name;
        const auto item = SingleAppItem::initWithIdentifier(c.identifier);
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->getBundleId(), c.bundleId) << c.name;
        EXPECT_EQ(item->getBinaryName(), c.bundleId) << c.name;
        ASSERT_TRUE(item->dependenciesContainer()) << c.name;
        // Item and container must refer to each other from the start, and both must hand out the
        // same dependency list, since tests and callers file through either of them.
        EXPECT_EQ(item->dependenciesContainer()->getAppItem(), item) << c.name;
        EXPECT_EQ(item->getDependencies(), item->dependenciesContainer()->dependenciesList()) << c.name;
    }
    EXPECT_FALSE(SingleAppItem::initWithIdentifier(nullptr));
    EXPECT_FALSE(BaseAppItem::initWithIdentifier(nullptr));
}

// With no bundle to read, an update derives the binary name from the identifier. "vendor.tool" has
// two parts and yields "tool"; three parts, an empty last part or no dot yield nothing. The shown
// name is the binary name if there is one and otherwise the whole identifier.
TEST(SingleAppItem, NamesOfAnItemWithoutBundleFiles)
{
    struct Case {
        QString bundleId;
        QString binaryName; // from the identifier after an update
        QString shownName;
    };
    const std::vector<Case> cases = {
        { "vendor.tool", "tool", "tool" },
        { "com.vendor.tool", "", "com.vendor.tool" },
        { "vendor.", "", "vendor." },
        { "nodots", "", "nodots" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SingleAppItem::binaryNameFromBundleId(c.bundleId), c.binaryName) << c.bundleId.toStdString();
        const auto item = SingleAppItem::initWithIdentifier(bundleDomain(c.bundleId));
        // The update is what replaces the initial binary name: "com.vendor.tool" was its own
        // binary name before and has an empty one after it.
        item->updateInfoBecausePathsChanged();
        EXPECT_TRUE(item->isLeftover());
        EXPECT_EQ(item->displayInfo()->binaryName(), c.binaryName) << c.bundleId.toStdString();
        EXPECT_EQ(item->displayName(), c.shownName) << c.bundleId.toStdString();
    }
    // A group domain has neither a bundle identifier nor a binary name to fall back on. The shown
    // name is then empty but not null, a difference QString keeps and callers can test for.
    const auto nameless = SingleAppItem::initWithIdentifier(groupDomain("g"));
    nameless->updateInfoBecausePathsChanged();
    EXPECT_TRUE(nameless->displayName().isEmpty());
    EXPECT_FALSE(nameless->displayName().isNull());
}

TEST(SingleAppItem, ApplicationDataComesFromItsBundle)
{
    auto owner = TestListsOwner::install();
    const QString path = "/Applications/Tool.app";
    writeBundle(path,
        { { "CFBundleIdentifier", "com.vendor.tool" }, { "CFBundleDisplayName", "Tool Deluxe" },
            { "CFBundleExecutable", "ToolBin" } });
    // Joining the applications list does not make the item an application. Without a file in a
    // deciding group it still reports itself as a leftover.
    auto item
        = std::dynamic_pointer_cast<SingleAppItem>(owner->apps->addAppWithIdentifier(bundleDomain("com.vendor.tool")));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isLeftover()) << "no bundle yet";
    const auto bundle = addFoundFile(item, path, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);

    // No update is requested by the test: filing the bundle has already changed the state and
    // filled in the names, the main bundle and the dates.
    EXPECT_FALSE(item->isLeftover());
    EXPECT_EQ(item->displayName(), "Tool Deluxe");
    EXPECT_EQ(item->getBinaryName(), "ToolBin");
    // The main bundle is the very item object that was filed, not another one for the same path.
    EXPECT_EQ(item->getMainBundleDependencyItem(), bundle);
    EXPECT_EQ(item->getInteractiveURL(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(item->getCreationDate().isValid());
    ASSERT_TRUE(item->getSupportedFileTypesGroup());
    EXPECT_TRUE(item->hasAppInfoDependency());
    EXPECT_TRUE(item->hasAppNotInTrash());
    EXPECT_EQ(item->getList(), owner->apps);
    EXPECT_TRUE(listHolds(owner->apps, item));
    // The item turned from leftover into application while it was already in the applications
    // list, so there was nowhere to move it.
    EXPECT_EQ(owner->moves, 0);
}

// Executables, preference panes and kernel extensions each suffice to make an application. Caches
// and preferences do not, not even together.
TEST(SingleAppItem, BundleGroupsDecideBetweenApplicationAndLeftover)
{
    struct Case {
        const char* name;
        std::vector<int32_t> groups;
        bool leftover;
    };
    const std::vector<Case> cases = {
        { "executable", { APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES }, false },
        { "preference pane only", { APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES }, false },
        { "kernel extension only", { APP_DEPENDENCY_GROUP_TYPE_KERNEL_EXTENSIONS }, false },
        { "service files only", { APP_DEPENDENCY_GROUP_TYPE_CACHES, APP_DEPENDENCY_GROUP_TYPE_PREFERENCES }, true },
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives each case its own identifier and, further down, its own folder, so no
        // case meets the files of an earlier one.
        const auto item = SingleAppItem::initWithIdentifier(bundleDomain(QString("com.case.n%1").arg(++n)));
        for (const int32_t type : c.groups) {
            // These are plain files and not bundles: the group type passed to addFoundFile decides
            // the outcome, not what lies at the path.
            const QString path = home() + QString("/Library/Case%1/file-%2").arg(n).arg(type);
            writeFile(path);
            addFoundFile(item, path, type);
        }
        item->updateInfoBecausePathsChanged();
        EXPECT_EQ(item->isLeftover(), c.leftover) << c.name;
        EXPECT_EQ(item->hasAppInfoDependency(), !c.leftover) << c.name;
    }
}

TEST(SingleAppItem, ApplicationBecomesLeftoverWhenItsExecutablesEmptyAndBack)
{
    auto owner = TestListsOwner::install();
    const QString path = "/Applications/Round.app";
    auto item = listedApp(*owner, "com.vendor.round", path);
    // The cache file outlives the removal of the bundle. With it the item still holds a file and
    // can go on as a leftover.
    const QString cache = home() + "/Library/Caches/com.vendor.round/data";
    writeFile(cache);
    addFoundFile(item, cache, APP_DEPENDENCY_GROUP_TYPE_CACHES);
    // listedApp returns only the application, so its bundle item is fetched from the generator's
    // cache by path. Removing and adding back must work on that same object.
    const auto bundle = AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path);
    ASSERT_FALSE(item->isLeftover());

    // Taking the last executable out is enough to trigger the move; neither the item nor the lists
    // are told anything else. What came from the bundle, such as the main item and the interactive
    // URL, must go with it.
    item->getDependencies()->removeItem(bundle, AppDependencyGroup::GetBinariesGroupName());
    EXPECT_TRUE(item->isLeftover());
    EXPECT_FALSE(listHolds(owner->apps, item));
    EXPECT_TRUE(listHolds(owner->leftovers, item));
    EXPECT_EQ(item->getList(), owner->leftovers);
    EXPECT_FALSE(item->getMainBundleDependencyItem());
    EXPECT_FALSE(item->getInteractiveURL().isValid());
    EXPECT_FALSE(item->hasAppNotInTrash());

    // This time the file goes in through the container and without a group type, and the item
    // returns to the applications list.
    item->dependenciesContainer()->addAppDependencyItem(bundle);
    EXPECT_FALSE(item->isLeftover());
    EXPECT_TRUE(listHolds(owner->apps, item));
    EXPECT_FALSE(listHolds(owner->leftovers, item));
    // One move in each direction, which also shows that adding the cache file to the application
    // caused none.
    EXPECT_EQ(owner->moves, 2);
}

// The item becomes a leftover as in the test before, but it sits in the skipped list. The move to
// the leftovers applies to members of the applications list, so its state changes and its place
// does not.
TEST(SingleAppItem, LosingTheBundleOutsideTheApplicationsListMovesNothing)
{
    auto owner = TestListsOwner::install();
    const QString path = "/Applications/Skipped.app";
    writeBundle(path, { { "CFBundleIdentifier", "com.vendor.skipped" } });
    auto item = std::dynamic_pointer_cast<SingleAppItem>(
        owner->skipped->addAppWithIdentifier(bundleDomain("com.vendor.skipped")));
    const auto bundle = addFoundFile(item, path, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
    // A remaining file rules out that the item is treated as empty once its bundle is gone.
    const QString cache = home() + "/Library/Caches/skipped";
    writeFile(cache);
    addFoundFile(item, cache, APP_DEPENDENCY_GROUP_TYPE_CACHES);

    item->getDependencies()->removeItem(bundle, AppDependencyGroup::GetBinariesGroupName());
    EXPECT_TRUE(item->isLeftover());
    EXPECT_TRUE(listHolds(owner->skipped, item));
    EXPECT_EQ(owner->moves, 0);
}

// With the skip mark set, losing the bundle takes the item out of the applications list without
// putting it among the leftovers. Such a removal does not count as a move.
TEST(SingleAppItem, ApplicationWithABundleOnTheSkipListDisappearsInsteadOfBecomingLeftover)
{
    auto owner = TestListsOwner::install();
    const QString path = "/Applications/Gone.app";
    auto item = listedApp(*owner, "com.vendor.gone", path);
    const QString cache = home() + "/Library/Caches/gone";
    writeFile(cache);
    addFoundFile(item, cache, APP_DEPENDENCY_GROUP_TYPE_CACHES);
    // The mark has to be set before the bundle is removed, because the removal itself decides
    // where the item goes.
    item->markThatHasElementInSkipList();
    EXPECT_TRUE(item->hasElementInSkipList());

    item->getDependencies()->removeItem(AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path),
        AppDependencyGroup::GetBinariesGroupName());
    EXPECT_FALSE(listHolds(owner->apps, item));
    EXPECT_FALSE(listHolds(owner->leftovers, item));
    EXPECT_EQ(owner->moves, 0);
}

TEST(SingleAppItem, GroupMemberWhoseApplicationIsStillListedDisappears)
{
    auto owner = TestListsOwner::install();
    const auto standalone = listedApp(*owner, "com.vendor.member", "/Applications/Member.app");
    // The child identifier joins the bundle identifier of the standalone application with a group.
    // The list therefore holds two separate items for one bundle identifier.
    const auto childId = DomainChildIdentifier::initWithIndependentDomainIdentifier(
        bundleDomain("com.vendor.member"), groupDomain("suite"));
    auto member = std::dynamic_pointer_cast<SingleAppItem>(owner->apps->addAppWithIdentifier(childId));
    ASSERT_TRUE(member);
    // The relation runs one way: the group member finds the standalone application through its
    // independent identifier, while the standalone application has nothing above it.
    EXPECT_EQ(member->higherLevelRepresentation(), standalone);
    EXPECT_FALSE(standalone->higherLevelRepresentation());
    const QString inner = "/Applications/Suite/Member Helper.app";
    writeBundle(inner, { { "CFBundleIdentifier", "com.vendor.member" } });
    const auto bundle = addFoundFile(member, inner, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
    // Without this file the member would have nothing left after the removal, and its
    // disappearance would not show that the listed application is the reason.
    const QString cache = home() + "/Library/Caches/member-extra";
    writeFile(cache);
    addFoundFile(member, cache, APP_DEPENDENCY_GROUP_TYPE_CACHES);

    // The member is not turned into a leftover, because the files of that bundle identifier still
    // have an installed application to belong to. The standalone item stays untouched.
    member->getDependencies()->removeItem(bundle, AppDependencyGroup::GetBinariesGroupName());
    EXPECT_FALSE(listHolds(owner->apps, member));
    EXPECT_FALSE(listHolds(owner->leftovers, member));
    EXPECT_TRUE(listHolds(owner->apps, standalone));
}

TEST(SingleAppItem, LeftoverMergesIntoTheApplicationOfTheSameIdentifier)
{
    auto owner = TestListsOwner::install();
    const auto identifier = bundleDomain("com.vendor.back");
    // The leftover exists before the application does, with one preferences file, and is updated
    // by hand so that its state is settled before the bundle appears.
    auto leftover = std::dynamic_pointer_cast<SingleAppItem>(owner->leftovers->addAppWithIdentifier(identifier));
    const QString prefs = home() + "/Library/Preferences/com.vendor.back.plist";
    writeFile(prefs);
    const auto prefsItem = addFoundFile(leftover, prefs, APP_DEPENDENCY_GROUP_TYPE_PREFERENCES);
    leftover->updateInfoBecausePathsChanged();
    ASSERT_TRUE(leftover->isLeftover());

    const QString path = "/Applications/Back.app";
    // Filing the bundle inside listedApp completes the merge: the new application takes over the
    // preferences file and the old item leaves the leftovers.
    const auto app = listedApp(*owner, "com.vendor.back", path);
    EXPECT_NE(app, leftover);
    EXPECT_FALSE(app->isLeftover());
    EXPECT_FALSE(listHolds(owner->leftovers, leftover));
    // The file must arrive in the group it had before, and as the same object, so that whatever
    // state the file item carries is not lost on the way.
    const auto group = app->getDependencies()->getGroupWithType(APP_DEPENDENCY_GROUP_TYPE_PREFERENCES);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getItemWithPath(prefs), prefsItem) << "the very same file item";
    EXPECT_EQ(app->displayName(), "Shown com.vendor.back");
}

// The second call with true changes no value and is still announced. Three calls with a "will" and
// a "did" each give the six entries expected at the end.
TEST(SingleAppItem, SetIsNewestAlwaysTellsTheListeners)
{
    const auto item = SingleAppItem::initWithIdentifier(bundleDomain("com.vendor.new"));
    auto listener = std::make_shared<RecordingDataListener>();
    item->listeners().add(listener);
    item->setIsNewest(true);
    item->setIsNewest(true);
    EXPECT_TRUE(item->isNewest());
    item->setIsNewest(false);
    EXPECT_FALSE(item->isNewest());
    const QString id = "bi:com.vendor.new";
    EXPECT_EQ(listener->log,
        QStringList({ "will:" + id, "did:" + id, "will:" + id, "did:" + id, "will:" + id, "did:" + id }));
}

// One bundle outside the Trash is enough, even when another copy lies inside it. An item without
// executables gives false as well, so false alone does not mean that the application was thrown
// away.
TEST(SingleAppItem, ApplicationInTheTrashIsNotAnApplicationOutsideIt)
{
    struct Case {
        const char* name;
        QStringList bundles;
        bool notInTrash;
    };
    // The Trash path is taken from PathsGenerator, so that the test and the code under test agree
    // on where it is.
    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    const std::vector<Case> cases = {
        { "no executables", {}, false },
        { "only in the Trash", { trash + "/T1.app" }, false },
        { "one outside", { trash + "/T2.app", "/Applications/T2.app" }, true },
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto item = SingleAppItem::initWithIdentifier(bundleDomain(QString("com.trash.n%1").arg(++n)));
        for (const QString& path : c.bundles) {
            writeBundle(path, { { "CFBundleIdentifier", QString("com.trash.n%1").arg(n) } });
            addFoundFile(item, path, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
        }
        EXPECT_EQ(item->hasAppNotInTrash(), c.notInTrash) << c.name;
    }
}

// An item is matched by its independent identifier if it has one and by its own otherwise. The
// group member therefore answers to its bundle but not to the group, nor even to its own complete
// child identifier. The comparison ignores letter case, and null matches nothing.
TEST(SingleAppItem, RelatedToItsOwnOrItsIndependentIdentifier)
{
    const auto bundle = bundleDomain("com.vendor.rel");
    const auto group = groupDomain("suite");
    const auto single = SingleAppItem::initWithIdentifier(bundle);
    const auto member
        = SingleAppItem::initWithIdentifier(DomainChildIdentifier::initWithIndependentDomainIdentifier(bundle, group));
    EXPECT_TRUE(single->relatedToDomainIdentifier(bundleDomain("com.vendor.rel")));
    EXPECT_TRUE(single->relatedToDomainIdentifier(bundleDomain("COM.Vendor.Rel")));
    EXPECT_FALSE(single->relatedToDomainIdentifier(bundleDomain("com.vendor.other")));
    EXPECT_TRUE(member->relatedToDomainIdentifier(bundle));
    EXPECT_FALSE(member->relatedToDomainIdentifier(group));
    EXPECT_FALSE(member->relatedToDomainIdentifier(member->domainIdentifier()));
    EXPECT_FALSE(single->relatedToDomainIdentifier(nullptr));
}

TEST(SingleAppItem, ALeftoversDatesSpanAllItsFilesAsTheyComeAndGo)
{
    const QString folder = home() + QStringLiteral("/Library/Caches/com.gone.dates");
    QStringList paths;
    // The files are written 20 ms apart so that their times can be told apart. The first is then
    // both the oldest and, after the chmod that follows, the one used last, so it alone sets both
    // ends of the range.
    for (const char* name : { "first", "second", "third" }) {
        paths << folder + QLatin1Char('/') + QString::fromLatin1(name);
        writeFile(paths.back());
        usleep(20000); // apart on the clock
    }
    // The first file is the one used last.
    ASSERT_EQ(chmod(QFile::encodeName(paths.front()).constData(), 0600), 0);

    // Computes the expected range straight from the disk: the earliest creation and the latest
    // access over the given files. An invalid QDateTime means that no file has been seen yet, so
    // the first file sets both ends.
    const auto datesOver = [](const QStringList& files) {
        QDateTime earliest;
        QDateTime latest;
        for (const QString& path : files) {
            const NSURLLastAccessDate::Dates dates = NSURLLastAccessDate::filesDatesAtPath(path);
            if (!earliest.isValid() || dates.creation < earliest)
                earliest = dates.creation;
            if (!latest.isValid() || dates.lastAccess > latest)
                latest = dates.lastAccess;
        }
        return std::make_pair(earliest, latest);
    };
    const auto item = SingleAppItem::initWithIdentifier(bundleDomain(QStringLiteral("com.gone.dates")));
    // Added in another order than written: each file moves the dates.
    QStringList added;
    std::vector<std::shared_ptr<AppDependencyItem>> items;
    // Starts with the second file, adds the third, which was written later, and ends with the
    // first, which pushes the creation date back and the last access forward. Both ends are thus
    // moved after the item has become a leftover.
    for (const int index : { 1, 2, 0 }) {
        items.push_back(addFoundFile(item, paths[index], APP_DEPENDENCY_GROUP_TYPE_CACHES));
        added << paths[index];
        // The first file is not compared: it serves to make the item a leftover, and the updates
        // that follow must then happen without a further explicit call.
        if (added.size() == 1) {
            // Only service files: a leftover from now on.
            item->updateInfoBecausePathsChanged();
            ASSERT_TRUE(item->isLeftover());
            continue;
        }
        const auto [earliest, latest] = datesOver(added);
        EXPECT_EQ(item->getCreationDate(), earliest) << added.join(", ").toStdString();
        EXPECT_EQ(item->getLastAccessDate(), latest) << added.join(", ").toStdString();
    }

    // Without the first file both dates come from the other two.
    item->getDependencies()->removeItem(
        items.back(), AppDependencyGroup::GetGroupNameByType(APP_DEPENDENCY_GROUP_TYPE_CACHES));
    // The file just removed was paths[0], added last in the loop, and it had set both dates.
    // Ranges that could only widen would keep its values, so the item has to work them out again
    // from the files that remain.
    const auto [earliest, latest] = datesOver({ paths[1], paths[2] });
    EXPECT_EQ(item->getCreationDate(), earliest);
    EXPECT_EQ(item->getLastAccessDate(), latest);
}

// A delivery filed at once must leave a leftover as filing its files one by
// one does: the same groups and files in order, the files inside a folder
// that comes later dropped, duplicates refused, and the dates of all files.
TEST(SingleAppItem, ADeliveryFiledAtOnceLeavesTheLeftoverAsFileByFile)
{
    // The names are relative to the item's folder, because the same delivery is filed once under
    // each of the two folders.
    struct Delivery {
        const char* what;
        std::vector<std::pair<QString, int32_t>> files; // an empty name: no item
    };
    const int32_t caches = APP_DEPENDENCY_GROUP_TYPE_CACHES;
    const int32_t logs = APP_DEPENDENCY_GROUP_TYPE_LOGS;
    // The deliveries build on one another, so their order matters. The first files "a" and "b",
    // which the fifth offers again; the third files "sub" after "sub/f" and after the earlier
    // "sub/c"; the last offers "sub/k" when "sub" has already been filed.
    const std::vector<Delivery> deliveries {
        { "new files of two groups", { { "a", caches }, { "b", logs }, { "sub/c", caches } } },
        { "files that only add to the dates", { { "d", logs }, { "e", caches } } },
        { "a folder after its files, then a file", { { "sub/f", caches }, { "sub", caches }, { "g", logs } } },
        { "a folder after its files, last", { { "h", caches }, { "sub2/i", logs }, { "sub2", caches } } },
        { "duplicates and no item", { { "a", caches }, { "", caches }, { "b", logs }, { "j", caches } } },
        { "a file inside a folder held", { { "sub/k", logs } } },
    };
    // Files "first" as a cache and updates, so that the item is a leftover before any delivery
    // arrives. The folder name goes into the identifier, which keeps the two items apart:
    // com.gone.onebyone gives com.gone.com.gone.onebyone.
    const auto makeLeftover = [](const QString& folder) {
        const auto item = SingleAppItem::initWithIdentifier(bundleDomain("com.gone." + QFileInfo(folder).fileName()));
        addFoundFile(item, folder + "/first", APP_DEPENDENCY_GROUP_TYPE_CACHES);
        item->updateInfoBecausePathsChanged();
        return item;
    };
    const QString library = home() + QStringLiteral("/Library/Caches/");
    const QString oneByOneFolder = library + QStringLiteral("com.gone.onebyone");
    const QString atOnceFolder = library + QStringLiteral("com.gone.atonce");
    // Written apart on the clock, each file's twin right after it, the
    // later files of the deliveries first: the newest file of a delivery is
    // not its last.
    for (const char* name : { "first", "sub/k", "j", "sub2/i", "h", "g", "sub/f", "e", "d", "sub/c", "b", "a" }) {
        // Everything is on disk before anything is filed. "sub" and "sub2" are not in the list of
        // names: they exist as the parents of the files written into them.
        writeFile(oneByOneFolder + '/' + QString::fromLatin1(name));
        writeFile(atOnceFolder + '/' + QString::fromLatin1(name));
        usleep(15000);
    }
    const auto oneByOne = makeLeftover(oneByOneFolder);
    const auto atOnce = makeLeftover(atOnceFolder);
    ASSERT_TRUE(oneByOne->isLeftover());
    ASSERT_TRUE(atOnce->isLeftover());
    // The view listens to the item that is filled at once; the other item is just the yardstick
    // for the result.
    const auto view = std::make_shared<RelatedFilesTest::RecordingUserView>();
    atOnce->dependenciesContainer()->setUserListener(view);

    // Turns an item into text that can be compared across the two folders. Cutting off the folder
    // leaves "/a" for either twin. Group names are sorted, so their order does not count, but the
    // files of a group keep the order in which the list holds them.
    const auto describe = [](const std::shared_ptr<SingleAppItem>& item, const QString& folder) {
        const auto list = item->getDependencies();
        QStringList lines;
        QStringList names = list->getFastNamesOfGroups();
        names.sort();
        for (const QString& name : names) {
            QStringList files;
            for (const auto& file : list->getGroupWithName(name)->buildCopyOfItemsArray())
                files << QString(file->getPath()).remove(folder);
            lines << name + ": " + files.join(' ');
        }
        lines
            << QStringLiteral("%1 files, leftover %2").arg(list->getTotalCountOfDependencies()).arg(item->isLeftover());
        // The dates span the files the item holds now.
        QDateTime earliest;
        QDateTime latest;
        // The dates cannot be compared between the items, because twins are written one after the
        // other and their times may differ. Each item is instead measured against its own files,
        // and the text records just whether the two dates agree, "1 1" if both do.
        list->iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& file) {
            const NSURLLastAccessDate::Dates dates = NSURLLastAccessDate::filesDatesAtPath(file->getPath());
            if (!earliest.isValid() || dates.creation < earliest)
                earliest = dates.creation;
            if (!latest.isValid() || dates.lastAccess > latest)
                latest = dates.lastAccess;
        });
        lines << QStringLiteral("dates of its files %1 %2")
                     .arg(item->getCreationDate() == earliest)
                     .arg(item->getLastAccessDate() == latest);
        return lines.join('\n').toStdString();
    };
    for (const Delivery& delivery : deliveries) {
        std::vector<AppDependenciesList::Addition> additions;
        for (const auto& [name, type] : delivery.files) {
            if (name.isEmpty()) {
                // A missing item is passed on both ways, since a null has to be tolerated singly
                // as well as in the middle of a delivery.
                oneByOne->getDependencies()->addDependencyItem(nullptr, type);
                additions.push_back({ nullptr, type });
                continue;
            }
            oneByOne->getDependencies()->addDependencyItem(
                RelatedFilesTest::itemAt(oneByOneFolder + '/' + name, type), type);
            // Additions keep the order of the delivery. That matters for the folders, which come
            // after files lying inside them.
            additions.push_back({ RelatedFilesTest::itemAt(atOnceFolder + '/' + name, type), type });
        }
        // The counter keeps rising over all deliveries, so the value before this one is needed to
        // tell whether the view was called again.
        const int heard = view->changes;
        // Taken before the delivery so that an actual change can be told from none. The
        // description covers groups, files, their count, the state and whether the dates fit.
        const std::string before = describe(atOnce, atOnceFolder);
        atOnce->getDependencies()->addDependencyItems(additions);
        const std::string after = describe(atOnce, atOnceFolder);
        // Compared after each delivery and not just at the end, so a difference is reported under
        // the name of the delivery that brought it in. Both items carry on with what they hold.
        EXPECT_EQ(after, describe(oneByOne, oneByOneFolder)) << delivery.what;
        // A view showing the item hears of a delivery that changed it.
        EXPECT_EQ(view->changes > heard, after != before) << delivery.what;
    }
}

} // namespace SingleAppItemTestFile
