// The helper's own search for an application moved to the Trash: the fixed
// rules that find its leftovers, their sizes, and the decision whether the
// removal may be offered at all.

#include "Core/PathsGenerator.h"
#include "Core/SpotlightEasySearch.h"
#include "Helper/SimpleRemainsInfo.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace HelperRulesTestFile {

using Helper::SimpleRemainsInfo;

namespace {

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// The separator is added here, so the relative path must come without a leading slash; a doubled
// one would make the string comparisons in the tests fail.
QString fromHome(const QString& relative)
{
    return home() + QLatin1Char('/') + relative;
}

// Counts notifications without looking at which entry changed. The sizes arrive while the run loop
// runs, so a test waits on this counter and then compares it with the exact number it expects.
class Recorder : public Helper::SimpleRemainsInfoListener {
public:
    void onSimpleRemainsInfoChanged(const std::shared_ptr<SimpleRemainsInfo>&) override { ++changes; }
    int changes = 0;
};

// Keeps the order of the list, so comparing the result with a QStringList checks the order of the
// paths along with the paths.
QStringList pathsOf(const SimpleRemainsInfo::Paths& paths)
{
    QStringList list;
    for (const auto& path : paths)
        list << path->path();
    return list;
}

std::shared_ptr<Platform::Bundle> bundleAt(const QString& path)
{
    return Platform::Bundle::bundleWithPath(path);
}

// The decision, run to its end: whether the block was called.
bool mayOffer(const QString& bundleId)
{
    // The block holds a reference to this local, so the function must not return while a search
    // could still call it. That is why it first waits until no search is running and then drains
    // the main queue, where a call may already be posted.
    int calls = 0;
    SimpleRemainsInfo::calculateIsCanShowNotificationForBundleWithID(bundleId, [&calls] { ++calls; });
    Platform::RunLoop::runUntil([] { return SpotlightEasySearch::runningSearchesCount() == 0; }, 35.0);
    EXPECT_TRUE(TestSupport::drainMainQueue());
    // A second call would also make the function return false, so an offer made twice cannot pass
    // for an offer made once.
    EXPECT_LE(calls, 1);
    return calls == 1;
}

} // namespace

TEST(HelperRules, EveryRuleFindsItsOneFileInRuleOrderByIdentifierOrExecutableAndCase)
{
    SampleMac mac;
    // Name, identifier and executable differ from each other: "Foo", "com.x.Foo" and "foo". Each
    // leftover below therefore shows which of them its rule looks for.
    const QString app
        = mac.addApplication({ .name = "Foo", .bundleId = "com.x.Foo", .folder = "~/.Trash", .executable = "foo" });
    // In an order of their own, so that the list's order is the rules'.
    mac.addFile("~/Library/Application Support/CrashReporter/foo_ABCD.plist", 10);
    // A decoy: the same stem as the file above with another ending, absent from the expected list.
    mac.addFile("~/Library/Application Support/CrashReporter/foo_ABCD.txt", 10);
    mac.addFile("~/Library/LaunchAgents/com.x.Foo.helper.plist", 20);
    // Another decoy, one capital away from the identifier. It needs a file system that tells
    // "com.x.foo" from "com.x.Foo"; the same goes for Foo.log and the second preferences file
    // below.
    mac.addFile("~/Library/LaunchAgents/com.x.foo.plist", 20);
    mac.addFolder("~/Library/Application Support/foo", 30);
    mac.addFile("~/Library/Application Support/Growl/Tickets/foo.growlTicket", 40);
    mac.addFile("~/Library/Application Support/Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile/"
                "com.x.Foo.help",
        50);
    mac.addFile("~/Library/Application Support/Caches/com.apple.helpd/Generated/com.x.Foo.help", 60);
    mac.addFolder("~/Library/Containers/com.x.Foo", 70);
    mac.addFile("~/Library/Cookies/com.x.Foo.cookies", 80);
    mac.addFile("~/Library/Logs/foo.log", 90);
    mac.addFile("~/Library/Logs/Foo.log", 90);
    mac.addFile("~/Library/Preferences/foo", 100);
    mac.addFile("~/Library/Preferences/com.x.Foo.plist", 110);
    mac.addFile("~/Library/Preferences/com.x.foo.plist", 110);
    mac.addFolder("~/Library/Saved Application State/com.x.Foo.savedState", 120);
    mac.addFolder("~/Library/Caches/com.x.Foo", 130);
    // Begins with the whole identifier and still must not be found: the Caches rule takes the
    // exact name, while the LaunchAgents rule accepts "com.x.Foo.helper.plist".
    mac.addFolder("~/Library/Caches/com.x.Foo.other", 130);
    ASSERT_TRUE(mac.build());

    const auto recorder = std::make_shared<Recorder>();
    // The leftovers are found before this call returns, since the lists are compared below without
    // running the run loop. The sizes follow later, through the recorder.
    const auto info = SimpleRemainsInfo::initWithBundle(bundleAt(app), recorder);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bundleID(), "com.x.Foo");
    // The executable's name wins over the bundle's: "foo", not "Foo". That is why foo.log is
    // expected and Foo.log is not.
    EXPECT_EQ(info->bundleName(), "foo");
    EXPECT_EQ(pathsOf(info->appObjectPaths()), QStringList { app });
    const struct {
        const char* path;
        int type;
    } expected[] = {
        { "Library/Caches/com.x.Foo", 8 },
        { "Library/Saved Application State/com.x.Foo.savedState", 8 },
        { "Library/Preferences/com.x.Foo.plist", 10 },
        { "Library/Preferences/foo", 10 },
        { "Library/Logs/foo.log", 11 },
        { "Library/Cookies/com.x.Foo.cookies", 12 },
        { "Library/Containers/com.x.Foo", 9 },
        { "Library/Application Support/Caches/com.apple.helpd/Generated/com.x.Foo.help", 3 },
        { "Library/Application Support/Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile/"
          "com.x.Foo.help",
            3 },
        { "Library/Application Support/Growl/Tickets/foo.growlTicket", 3 },
        { "Library/Application Support/foo", 3 },
        { "Library/LaunchAgents/com.x.Foo.helper.plist", 3 },
        { "Library/Application Support/CrashReporter/foo_ABCD.plist", 13 },
    };
    const auto& found = info->remainsObjectPaths();
    // Fatal on purpose: the loop uses one index for both lists, and a fourteenth path would read
    // past the 13 expected entries.
    ASSERT_EQ(found.size(), std::size(expected)) << pathsOf(found).join(QLatin1Char('\n')).toStdString();
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i]->path(), fromHome(QString::fromUtf8(expected[i].path)));
        EXPECT_EQ(found[i]->type(), expected[i].type) << expected[i].path;
        // The path carries the identifier in lower case, while bundleID() above keeps the
        // "com.x.Foo" of the property list.
        EXPECT_EQ(found[i]->bundleId(), "com.x.foo");
        // Has to be checked before the run loop runs below, because from then on sizes may come
        // in.
        EXPECT_FALSE(found[i]->isSizeCalculated()) << "the message carries no size";
    }

    // The bundle's size and every leftover's, each one result.
    const uint64_t leftovers = 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80 + 90 + 100 + 110 + 120 + 130;
    // 13 leftovers and one bundle make 14 notifications. Waiting for "at least" ends the wait even
    // if there are too many; the exact count is checked after the queue is drained.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return recorder->changes >= int(found.size()) + 1; }, 30.0));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // The leftovers add up to 910 bytes, so the total must reach 5006. It is a lower bound because
    // the test does not fix the size of the bundle itself.
    EXPECT_GE(info->getTotalSize(), leftovers + 4096);
    EXPECT_EQ(recorder->changes, int(found.size()) + 1);
}

TEST(HelperRules, WithoutAnExecutableTheNameIsTheBundlesAndOtherBundlesAddOnlyThemselves)
{
    SampleMac mac;
    const QString first = mac.addApplication(
        { .name = "Bar Tool", .bundleId = "com.bar.tool", .folder = "~/.Trash", .executable = "bartool" });
    const QString copy = mac.addApplication({ .name = "Bar Tool 2", .bundleId = "com.bar.tool", .folder = "~/.Trash" });
    const QString other = mac.addApplication({ .name = "Baz", .bundleId = "com.Bar.tool", .folder = "~/.Trash" });
    mac.addFile("~/Library/Logs/Bar Tool.log", 5);
    // Would be the match if the executable's name were still in use; the property list loses that
    // key below.
    mac.addFile("~/Library/Logs/bartool.log", 5);
    // Matches the name of the second copy. It would turn up if adding a bundle ran the rules again
    // for that bundle.
    mac.addFile("~/Library/Logs/Bar Tool 2.log", 5);
    ASSERT_TRUE(mac.build());
    const QString plist = first + QStringLiteral("/Contents/Info.plist");
    QVariantMap keys = Platform::PropertyList::readFile(plist).value_or(QVariant()).toMap();
    // The property list exists only after build(), and the bundle must be opened after this edit
    // to be seen without the key. The name then falls back from "bartool" to "Bar Tool".
    keys.remove(QStringLiteral("CFBundleExecutable"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(plist, keys, Platform::PropertyList::Format::Xml));

    const auto info = SimpleRemainsInfo::initWithBundle(bundleAt(first), {});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bundleName(), "Bar Tool");
    EXPECT_EQ(pathsOf(info->remainsObjectPaths()), QStringList { fromHome("Library/Logs/Bar Tool.log") });
    // "com.Bar.tool" differs from "com.bar.tool" by one capital, so this bundle is dropped without
    // an error; the copy added next has the same identifier and is appended.
    info->addBundle(bundleAt(other));
    info->addBundle(bundleAt(copy));
    EXPECT_EQ(pathsOf(info->appObjectPaths()), (QStringList { first, copy })) << "an identifier is compared exactly";
    EXPECT_EQ(info->remainsObjectPaths().size(), 1u) << "the rules run once";
    SimpleRemainsInfo::Paths all;
    info->addRemoveObjectPathsToArray(all);
    // The bundles come before the leftovers, in the order they were added.
    EXPECT_EQ(pathsOf(all), (QStringList { first, copy, fromHome("Library/Logs/Bar Tool.log") }));
    // A null bundle gives a null result, not an info with empty lists.
    EXPECT_FALSE(SimpleRemainsInfo::initWithBundle(nullptr, {}));
}

TEST(HelperRules, ABundleWithoutAnIdentifierHasNoLeftovers)
{
    SampleMac mac;
    const QString app = mac.addApplication({ .name = "Plain", .bundleId = "com.plain", .folder = "~/.Trash" });
    mac.addFile("~/Library/Logs/Plain.log", 5);
    ASSERT_TRUE(mac.build());
    const QString plist = app + QStringLiteral("/Contents/Info.plist");
    QVariantMap keys = Platform::PropertyList::readFile(plist).value_or(QVariant()).toMap();
    // Plain.log would match by name, yet without an identifier even the bundle itself is not
    // listed, so there is nothing to remove.
    keys.remove(QStringLiteral("CFBundleIdentifier"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(plist, keys, Platform::PropertyList::Format::Xml));

    const auto info = SimpleRemainsInfo::initWithBundle(bundleAt(app), {});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->appObjectPaths().empty());
    EXPECT_TRUE(info->remainsObjectPaths().empty());
    SimpleRemainsInfo::Paths all;
    info->addRemoveObjectPathsToArray(all);
    EXPECT_TRUE(all.empty());
}

TEST(HelperRules, NamesThatClimbOrHoldASlashAndFoldersReachedThroughALinkFindNothing)
{
    SampleMac mac;
    // Put into the Logs rule, the executable's name gives Library/Logs/../../Documents/Secret.log,
    // which is the user's Documents/Secret.log; in Preferences it leads to Documents/Secret. Both
    // files are created below, so a name that climbs would really hit something.
    const QString climbing = mac.addApplication({ .name = "Climb",
        .bundleId = "..",
        .folder = "~/.Trash",
        .extraInfo = { { "CFBundleExecutable", "../../Documents/Secret" } } });
    // As a Preferences file this reads Library/Preferences/com.s/../../../Documents.plist. "com.s"
    // and the first ".." cancel out, the other two climb to the home, and the result is the
    // Documents.plist created below.
    const QString slashed
        = mac.addApplication({ .name = "Slash", .bundleId = "com.s/../../../Documents", .folder = "~/.Trash" });
    const QString linked = mac.addApplication({ .name = "Linked", .bundleId = "com.linked", .folder = "~/.Trash" });
    mac.addFile("~/Documents/Secret.log", 7);
    mac.addFile("~/Documents.plist", 7);
    mac.addFile("~/Documents/Secret", 7);
    mac.addFile("~/Elsewhere/com.linked.cookies", 7);
    ASSERT_TRUE(mac.build());
    // The user's Cookies folder is a link to another folder.
    QDir().rmpath(fromHome("Library/Cookies"));
    // A link cannot be created where the name is taken, and rmpath leaves a folder that still has
    // entries, so this removes what is left.
    QDir(fromHome("Library/Cookies")).removeRecursively();
    ASSERT_TRUE(QFile::link(fromHome("Elsewhere"), fromHome("Library/Cookies")));
    // The home is the sandbox's for the whole run: a later test (or this
    // one repeated) finds the user's Cookies folder as a folder again.
    const auto restoreCookies = qScopeGuard([] {
        // Removes the link itself and not its target. It must go before mkpath, which would
        // otherwise find a folder through the link and create nothing.
        QFile::remove(fromHome("Library/Cookies"));
        QDir().mkpath(fromHome("Library/Cookies"));
        QDir(fromHome("Elsewhere")).removeRecursively();
    });

    for (const QString& app : { climbing, slashed, linked }) {
        // The third application has an ordinary name: its cookies file exists, but only through
        // the linked folder, and that alone must keep it off the list.
        const auto info = SimpleRemainsInfo::initWithBundle(bundleAt(app), {});
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->remainsObjectPaths().empty())
            << app.toStdString() << ": " << pathsOf(info->remainsObjectPaths()).join(' ').toStdString();
    }
    // The joined path is judged after "." and ".." are resolved. "x/../../Logs2" becomes
    // /Users/u/Library/Logs2, which starts with the same letters as the folder but lies beside it.
    // The folder itself, from "." or an empty name, is refused too.
    const struct {
        const char* folder;
        const char* name;
        const char* safe;
    } cases[] = {
        { "/Users/u/Library/Logs", "a.log", "/Users/u/Library/Logs/a.log" },
        { "/Users/u/Library/Logs", "./a.log", "/Users/u/Library/Logs/a.log" },
        { "/Users/u/Library/Logs", "../a.log", nullptr },
        { "/Users/u/Library/Logs", "..", nullptr },
        { "/Users/u/Library/Logs", ".", nullptr },
        { "/Users/u/Library/Logs", "x/../../Logs2", nullptr },
        { "/Users/u/Library/Logs", "", nullptr },
    };
    for (const auto& c : cases) {
        // A null pointer becomes a null QString, which equals an empty one, so a refusal is
        // expected as an empty path.
        EXPECT_EQ(SimpleRemainsInfo::createSafeToDeletePathInFolder(c.folder, c.name), QString::fromUtf8(c.safe))
            << c.name;
    }
}

TEST(HelperDecision, AnotherCopyInTheApplicationsFoldersStopsTheOfferOneOnAVolumeOrInTheTrashDoesNot)
{
    SampleMac mac;
    mac.addVolume("Installer");
    mac.addApplication({ .name = "Kept", .bundleId = "com.kept", .folder = "~/.Trash" });
    mac.addApplication({ .name = "Kept", .bundleId = "com.kept", .folder = "/Applications" });
    mac.addApplication({ .name = "Mine", .bundleId = "com.mine", .folder = "~/.Trash" });
    mac.addApplication({ .name = "Mine", .bundleId = "com.mine", .folder = "~/Applications" });
    mac.addApplication({ .name = "Deep", .bundleId = "com.deep", .folder = "~/.Trash" });
    // Two folders below /Applications, so a look at the direct entries alone would miss it.
    mac.addApplication({ .name = "Deep", .bundleId = "com.deep", .folder = "/Applications/Suite/Tools" });
    mac.addApplication({ .name = "Mounted", .bundleId = "com.mounted", .folder = "~/.Trash" });
    mac.addApplication({ .name = "Mounted", .bundleId = "com.mounted", .folder = "/Volumes/Installer" });
    mac.addApplication({ .name = "Alone", .bundleId = "com.alone", .folder = "~/.Trash" });
    // Two copies with one identifier, both in the Trash: neither counts as an installed
    // application, so the offer stands.
    mac.addApplication({ .name = "Alone 2", .bundleId = "com.alone", .folder = "~/.Trash" });
    ASSERT_TRUE(mac.build());
    EXPECT_FALSE(mayOffer("com.kept"));
    EXPECT_FALSE(mayOffer("com.mine"));
    EXPECT_FALSE(mayOffer("com.deep"));
    EXPECT_TRUE(mayOffer("com.mounted"));
    EXPECT_TRUE(mayOffer("com.alone"));
    // No application has this identifier at all; a search that finds nothing allows the offer.
    EXPECT_TRUE(mayOffer("com.nowhere"));
    EXPECT_FALSE(mayOffer("")) << "without an identifier nothing is offered";
    // The copy goes: the offer comes.
    ASSERT_TRUE(QDir("/Applications/Kept.app").removeRecursively());
    // The same identifier was refused above, so the answer must come from a new search and not
    // from the earlier result.
    EXPECT_TRUE(mayOffer("com.kept"));
}

} // namespace HelperRulesTestFile
