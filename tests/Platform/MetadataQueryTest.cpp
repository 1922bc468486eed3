/*
 * Tests file searches from predicate text to delivered results: predicates are first evaluated
 * alone against made-up attributes, then queries walk a real folder tree that the fixture builds.
 * A query needs a valid predicate before start(); the walk runs off the main thread, and its end
 * is announced on the main queue, so tests run that queue until the notification arrives and then
 * read the results. Walks also share folder listings kept from earlier walks once folders have
 * been at rest, which is why some tests sleep, change folders or clear WalkedFolders. Results from
 * kept folders, from several threads and from simultaneous queries are compared with those of a
 * plain walk.
 */
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/Spotlight/MetadataQuery.h"
#include "Platform/Spotlight/WalkedFolders.h"
#include "Platform/Workspace/FilePackages.h"

#include "PlatformTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace MetadataQueryTestFile {

using Platform::MetadataAttributes;
using Platform::MetadataPredicate;
using Platform::MetadataQuery;

namespace {

// One row of the predicate table: a format, the values for its placeholders, the attributes of an
// imagined file, and whether that file should match. No file is touched.
struct PredicateCase {
    // Read as UTF-8 by the test, so accented letters may stand directly in a row.
    const char* format;
    // Taken by the %@ placeholders from left to right: in the row with two, the first value goes
    // to the bundle identifier and the second to the name's ending.
    QStringList arguments;
    QHash<QString, QString> attributes; // absent keys read as null
    bool expected;
};

// Describes a file that has a name and nothing else, so a comparison of any other attribute meets
// a null value.
QHash<QString, QString> named(const QString& name)
{
    return { { MetadataAttributes::FSName, name } };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PredicateCase. Without it, a failing row would be shown as the raw bytes of the structure.
void PrintTo(const PredicateCase& c, std::ostream* os)
{
    *os << c.format;
}

// Holds no state; GoogleTest makes a fresh instance for each row.
class PredicateFormTest : public ::testing::TestWithParam<PredicateCase> { };

TEST_P(PredicateFormTest, MatchesAsWritten)
{
    const PredicateCase& c = GetParam();
    const MetadataPredicate predicate
        = MetadataPredicate::predicateWithFormat(QString::fromUtf8(c.format), c.arguments);
    // Validity is asserted first because an invalid predicate matches nothing: a row that expects
    // false would otherwise pass for the wrong reason when its format is not understood.
    ASSERT_TRUE(predicate.isValid()) << c.format << ": " << predicate.errorDescription().toStdString();
    // The predicate asks for attributes by name. A missing one is answered with a null string
    // rather than an empty one, which is how a file without the attribute is told apart from one
    // whose value is empty.
    const bool matched = predicate.evaluate([&c](const QString& attribute) {
        const auto it = c.attributes.constFind(attribute);
        return it == c.attributes.constEnd() ? QString() : it.value();
    });
    EXPECT_EQ(matched, c.expected) << c.format;
}

// Rows often come in pairs that differ in one point, so keep both when changing one. Precedence:
// with the name "a", a || (b && c) is true, while (a || b) && c is false. Placeholders: pasted
// into the text, the value x' || kMDItemFSName != ' would turn the comparison into one that is
// true for Notes.app; the expected false shows it is compared as a whole. Absent attributes: !=
// gives false, yet NOT around == gives true, because NOT inverts a comparison that failed.
INSTANTIATE_TEST_SUITE_P(Forms, PredicateFormTest,
    ::testing::Values(PredicateCase { "kMDItemFSName ENDSWITH '.app'", {}, named("Notes.app"), true },
        PredicateCase { "kMDItemFSName ENDSWITH '.app'", {}, named("Notes.APP"), false },
        PredicateCase { "kMDItemFSName ENDSWITH '.app'", {}, named("Notes.app.zip"), false },
        PredicateCase { "kMDItemFSName ENDSWITH[c] '.app'", {}, named("Notes.APP"), true },
        PredicateCase { "kMDItemFSName BEGINSWITH 'Note'", {}, named("Notes.app"), true },
        PredicateCase { "kMDItemFSName BEGINSWITH 'Note'", {}, named("notes.app"), false },
        PredicateCase { "kMDItemFSName beginswith[c] \"NOTE\"", {}, named("notes.app"), true },
        PredicateCase { "kMDItemFSName == 'Notes.app'", {}, named("Notes.app"), true },
        PredicateCase { "kMDItemFSName = 'Notes.app'", {}, named("Notes.app2"), false },
        PredicateCase { "kMDItemFSName != 'Notes.app'", {}, named("Other.app"), true },
        PredicateCase { "kMDItemFSName CONTAINS[c] 'TES'", {}, named("Notes.app"), true },
        PredicateCase { "kMDItemFSName LIKE '*.dmg'", {}, named("Setup.dmg"), true },
        PredicateCase { "kMDItemFSName LIKE '*.dmg'", {}, named("Setup.dmg.part"), false },
        PredicateCase { "kMDItemFSName LIKE[c] '*.DMG'", {}, named("setup.dmg"), true },
        PredicateCase { "kMDItemFSName LIKE 'a?c'", {}, named("abc"), true },
        PredicateCase { "kMDItemFSName LIKE 'a?c'", {}, named("ac"), false },
        // Characters that mean something to regular expressions are literal.
        PredicateCase { "kMDItemFSName LIKE 'a+(b)*'", {}, named("a+(b)cd"), true },
        PredicateCase { "kMDItemFSName LIKE 'a+(b)*'", {}, named("aa(b)cd"), false },
        PredicateCase { "kMDItemFSName LIKE[cd] 'cafe*'", {}, named(QStringLiteral("Caf\u00e9.app")), true },
        PredicateCase { "kMDItemFSName LIKE[c] 'cafe*'", {}, named(QStringLiteral("Caf\u00e9.app")), false },
        // Plain and accented names fold alike: capitals anywhere, with or
        // without the diacritics flag, and a capital accented letter.
        PredicateCase { "kMDItemFSName CONTAINS[c] 'es.ap'", {}, named("notES.APP"), true },
        PredicateCase { "kMDItemFSName == 'notes.app'", {}, named("notES.APP"), false },
        PredicateCase { "kMDItemFSName LIKE[cd] 'cafe*'", {}, named("CAFE.app"), true },
        PredicateCase { "kMDItemFSName BEGINSWITH[d] 'Cafe'", {}, named("cafe.app"), false },
        PredicateCase { "kMDItemFSName BEGINSWITH[d] 'Cafe'", {}, named(QStringLiteral("Caf\u00e9.app")), true },
        PredicateCase { "kMDItemFSName ENDSWITH[c] '\u00e9.app'", {}, named(QStringLiteral("CAF\u00c9.APP")), true },
        // && binds tighter than ||.
        PredicateCase { "kMDItemFSName == 'a' || kMDItemFSName == 'b' && kMDItemFSName == 'c'", {}, named("a"), true },
        PredicateCase {
            "(kMDItemFSName == 'a' || kMDItemFSName == 'b') && kMDItemFSName == 'c'", {}, named("a"), false },
        PredicateCase {
            "(kMDItemFSName ENDSWITH[c] '.pkg') OR (kMDItemFSName ENDSWITH[c] '.dmg')", {}, named("A.DMG"), true },
        PredicateCase {
            "kMDItemFSName ENDSWITH '.app' AND NOT kMDItemFSName BEGINSWITH 'X'", {}, named("Xcode.app"), false },
        PredicateCase { "!(kMDItemFSName ENDSWITH '.app')", {}, named("a.txt"), true },
        // One attribute compared with and without case, in either order.
        PredicateCase {
            "kMDItemFSName ENDSWITH[c] '.app' && kMDItemFSName BEGINSWITH 'N'", {}, named("Notes.APP"), true },
        PredicateCase {
            "kMDItemFSName BEGINSWITH 'N' && kMDItemFSName ENDSWITH[c] '.app'", {}, named("Notes.APP"), true },
        PredicateCase {
            "kMDItemFSName ==[c] 'notes.app' && kMDItemFSName != 'notes.app'", {}, named("Notes.app"), true },
        // More attributes than one evaluation keeps, the last one again.
        PredicateCase { "kMDItemFSName == 'x' || kMDItemPath == 'x' || kMDItemDisplayName == 'x' || "
                        "kMDItemContentType == 'x' || kMDItemCFBundleIdentifier == 'x' || "
                        "kMDItemCFBundleIdentifier ENDSWITH '.x'",
            {},
            { { MetadataAttributes::FSName, QStringLiteral("a") }, { MetadataAttributes::Path, QStringLiteral("/a") },
                { MetadataAttributes::DisplayName, QStringLiteral("a") },
                { MetadataAttributes::ContentType, QStringLiteral("public.data") },
                { MetadataAttributes::CFBundleIdentifier, QStringLiteral("com.example.x") } },
            true },
        PredicateCase { "kMDItemCFBundleIdentifier == %@ && kMDItemFSName ENDSWITH %@",
            { QStringLiteral("com.example.notes"), QStringLiteral(".app") },
            { { MetadataAttributes::CFBundleIdentifier, QStringLiteral("com.example.notes") },
                { MetadataAttributes::FSName, QStringLiteral("Notes.app") } },
            true },
        // A value given as an argument stays one value, whatever it holds.
        PredicateCase {
            "kMDItemFSName == %@", { QStringLiteral("x' || kMDItemFSName != '") }, named("Notes.app"), false },
        PredicateCase { "kMDItemFSName == %@", { QStringLiteral("it's.app") }, named("it's.app"), true },
        PredicateCase { "kMDItemFSName == 'it\\'s.app'", {}, named("it's.app"), true },
        // A file without the attribute matches no comparison.
        PredicateCase { "kMDItemCFBundleIdentifier != 'com.example'", {}, named("Notes.app"), false },
        PredicateCase { "NOT kMDItemCFBundleIdentifier == 'com.example'", {}, named("Notes.app"), true },
        PredicateCase { "kMDItemContentType == 'com.apple.application-bundle'", {},
            { { MetadataAttributes::ContentType, QStringLiteral("com.apple.application-bundle") } }, true },
        PredicateCase { "kMDItemPath BEGINSWITH '/Applications/'", {},
            { { MetadataAttributes::Path, QStringLiteral("/Applications/A.app") } }, true },
        PredicateCase { "TRUEPREDICATE", {}, {}, true }, PredicateCase { "FALSEPREDICATE", {}, {}, false }));

// Takes the bare format as its parameter, since a refused predicate needs neither arguments nor a
// file.
class InvalidPredicateTest : public ::testing::TestWithParam<const char*> { };

TEST_P(InvalidPredicateTest, IsRefusedAndMatchesNothing)
{
    const MetadataPredicate predicate = MetadataPredicate::predicateWithFormat(QString::fromUtf8(GetParam()));
    EXPECT_FALSE(predicate.isValid());
    // A refusal must come with a reason; the other predicate test prints this description when a
    // row is unexpectedly refused.
    EXPECT_FALSE(predicate.errorDescription().isEmpty());
    // Each attribute reads as "x", so a row such as kMDItemUnknown == 'x' would match if it were
    // evaluated in spite of the error.
    EXPECT_FALSE(predicate.evaluate([](const QString&) { return QStringLiteral("x"); }));
}

// The rows cover missing parts, an unknown attribute, operator and flag, a repeated flag, unclosed
// quotes and parentheses, a placeholder without an argument, a surplus value, operands in the
// wrong order and an unquoted value. A flag such as [cc] is refused although the letter alone is
// valid.
INSTANTIATE_TEST_SUITE_P(Forms, InvalidPredicateTest,
    ::testing::Values("", "   ", "kMDItemFSName", "kMDItemFSName ENDSWITH", "kMDItemUnknown == 'x'",
        "kMDItemFSName ENDSWITH 'x", "kMDItemFSName ~ 'x'", "kMDItemFSName == %@", "(kMDItemFSName == 'a'",
        "kMDItemFSName == 'a' &&", "kMDItemFSName ENDSWITH[q] 'x'", "kMDItemFSName ENDSWITH[cc] 'x'",
        "kMDItemFSName == 'a' 'b'", "'a' == kMDItemFSName", "kMDItemFSName == a"));

// The tree the query tests walk, below /Applications and the home folder.
class MetadataQueryTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture. A fatal failure here, or in makeApp called from here,
    // keeps the test body from running, so the tests can rely on the whole tree being there.
    void SetUp() override
    {
        home = Platform::SearchPaths::homeDirectoryForCurrentUser();
        makeApp(QStringLiteral("/Applications/Notes.app"), QStringLiteral("com.example.notes"), 5000);
        // An application inside another one's package: it must be found on its own and also count
        // in the size of Notes.app.
        makeApp(QStringLiteral("/Applications/Notes.app/Contents/Helpers/Inner.app"),
            QStringLiteral("com.example.inner"), 100);
        makeApp(QStringLiteral("/Applications/Suite/Editor.app"), QStringLiteral("com.example.editor"), 200);
        // Its name fits the usual predicates, so it would show up in results if the walk entered
        // hidden folders.
        makeApp(QStringLiteral("/Applications/.Hidden/Secret.app"), QStringLiteral("com.example.secret"), 10);
        // Lies outside /Applications and is reachable from there only through the Elsewhere link
        // made below; finding it under /Applications would mean that the walk followed a link.
        makeApp(home + QStringLiteral("/Elsewhere/Linked.app"), QStringLiteral("com.example.linked"), 10);
        makeApp(home + QStringLiteral("/Applications/Mine.app"), QStringLiteral("com.example.mine"), 10);
        // Contains ".app" without ending in it, and is one byte long, a size that a later test
        // checks.
        ASSERT_TRUE(PlatformTestUtil::writeFile(QStringLiteral("/Applications/readme.app.txt"), "x"));
        auto& fm = Platform::FileManager::defaultManager();
        // A link whose own name ends in ".app": it is a result by name, but not an application by
        // content type.
        ASSERT_TRUE(fm.createSymbolicLinkAtPath(
            QStringLiteral("/Applications/Alias.app"), QStringLiteral("/Applications/Notes.app")));
        ASSERT_TRUE(fm.createSymbolicLinkAtPath(
            QStringLiteral("/Applications/Elsewhere"), home + QStringLiteral("/Elsewhere")));
    }

    // Writes the smallest bundle the tests need. Its total size is executableSize plus the size of
    // Info.plist, and the tests rely on that sum. An assertion that fails in here leaves only this
    // function, though the running test is still marked as failed.
    static void makeApp(const QString& path, const QString& identifier, int executableSize)
    {
        const QVariantMap info { { QStringLiteral("CFBundleIdentifier"), identifier },
            { QStringLiteral("CFBundleExecutable"), QStringLiteral("exe") } };
        // Creating the MacOS folder also creates Contents, where Info.plist goes next.
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        ASSERT_TRUE(Platform::PropertyList::writeFile(
            path + QStringLiteral("/Contents/Info.plist"), info, Platform::PropertyList::Format::Xml));
        ASSERT_TRUE(
            PlatformTestUtil::writeFile(path + QStringLiteral("/Contents/MacOS/exe"), QByteArray(executableSize, 'x')));
    }

    // Starts the query and runs the main queue until its finish notification.
    static bool runToFinish(MetadataQuery& query, bool* onMainThread = nullptr)
    {
        // Serves as the observer's identity; the number in it is not read. The handler below
        // refers to locals of this call, so the observer is kept local as well.
        auto observer = std::make_shared<int>(0);
        bool finished = false;
        Platform::NotificationCenter::defaultCenter().addObserver(
            observer, MetadataQuery::DidFinishGatheringNotification, [&](const Platform::Notification& n) {
                // The notification has one name for all queries, so another query's finish has to
                // be told apart by the sender's identifier.
                if (MetadataQuery::senderOfNotification(n) != query.identifier())
                    return;
                finished = true;
                if (onMainThread)
                    *onMainThread = Platform::DispatchQueue::isMainThread();
            });
        // The observer is already in place, so the finish cannot slip by between starting and
        // listening. False comes back both for a refused start and for a walk that takes over 30
        // seconds.
        if (!query.start())
            return false;
        return Platform::RunLoop::runUntil([&] { return finished; }, 30.0);
    }

    // A set drops order and duplicates. Tests that care about either look at the result count or
    // the result list itself.
    static QSet<QString> resultPaths(const MetadataQuery& query)
    {
        QSet<QString> paths;
        for (const Platform::MetadataItem& item : query.results())
            paths.insert(item.valueForAttribute(MetadataAttributes::Path).toString());
        return paths;
    }

    QString home;
};

TEST_F(MetadataQueryTest, WalksScopesWithoutLinksHiddenFoldersOrPackageContents)
{
    // Applications inside packages, at any depth; the rest of a package is
    // not reported.
    const QString notes = QStringLiteral("/Applications/Notes.app/Contents");
    makeApp(notes + "/Library/LoginItems/Notes Launcher.app", QStringLiteral("com.example.notes.launcher"), 10);
    makeApp(notes + "/Applications/Notes Tool.app", QStringLiteral("com.example.notes.tool"), 10);
    makeApp(notes + "/Frameworks/Core.framework/Versions/A/Helpers/Notes Agent.app",
        QStringLiteral("com.example.notes.agent"), 10);
    // A real application, but below a hidden folder inside the package, so it is missing from the
    // expected results.
    makeApp(notes + "/Resources/.cache/Hidden Helper.app", QStringLiteral("com.example.notes.hidden"), 10);
    // A plain file with an application's name: inside a package the name alone is not enough.
    ASSERT_TRUE(PlatformTestUtil::writeFile(notes + "/Resources/Plain File.app", "not a bundle"));
    // A package that is no application, placed here for the second query, whose predicate would
    // take it by its path.
    ASSERT_TRUE(QDir().mkpath(notes + "/Resources/Sounds.bundle/Contents"));

    MetadataQuery query;
    ASSERT_TRUE(query.setPredicateFormat(QStringLiteral("kMDItemFSName ENDSWITH '.app'")));
    query.setSearchScopes({ QStringLiteral("/Applications") });
    ASSERT_TRUE(runToFinish(query));
    // The link itself is found by its name, but never followed; hidden
    // folders are left out, inside packages too.
    EXPECT_EQ(resultPaths(query),
        (QSet<QString> { QStringLiteral("/Applications/Notes.app"), QStringLiteral("/Applications/Suite/Editor.app"),
            QStringLiteral("/Applications/Alias.app"), notes + "/Helpers/Inner.app",
            notes + "/Library/LoginItems/Notes Launcher.app", notes + "/Applications/Notes Tool.app",
            notes + "/Frameworks/Core.framework/Versions/A/Helpers/Notes Agent.app" }));
    // Finishing is not stopping: the query still counts as started, and isStopped() is reserved
    // for stop().
    EXPECT_FALSE(query.isGathering());
    EXPECT_FALSE(query.isStopped());
    EXPECT_TRUE(query.isStarted());

    // Inside a package only applications count: its files, folders and other
    // packages are not reported.
    MetadataQuery everything;
    // The path prefix is the Contents folder, so the predicate would accept everything in the
    // package. What is absent from the results was therefore left out by the walk and not by the
    // predicate. Notes.app itself has a shorter path and does not match.
    ASSERT_TRUE(everything.setPredicateFormat(QStringLiteral("kMDItemPath BEGINSWITH %@"), { notes }));
    everything.setSearchScopes({ QStringLiteral("/Applications") });
    ASSERT_TRUE(runToFinish(everything));
    EXPECT_EQ(resultPaths(everything),
        (QSet<QString> { notes + "/Helpers/Inner.app", notes + "/Library/LoginItems/Notes Launcher.app",
            notes + "/Applications/Notes Tool.app",
            notes + "/Frameworks/Core.framework/Versions/A/Helpers/Notes Agent.app" }));
    for (const Platform::MetadataItem& item : everything.results()) {
        EXPECT_EQ(item.valueForAttribute(MetadataAttributes::ContentType).toString(),
            QStringLiteral("com.apple.application-bundle"));
    }
}

TEST_F(MetadataQueryTest, AFolderMarkedAsPackageIsOnePackageWithOnlyItsApplicationsFound)
{
    // A package by its mark alone, no package extension: the walk reads the
    // mark only for entries a predicate takes, and must still leave out
    // what lies inside the package, at any depth, but for applications.
    const QString marked = home + QStringLiteral("/Downloads/Kit");
    // Each item in the marked folder tempts one of the predicates below: the application and the
    // folder by path, the installer and the disk image by extension as well.
    makeApp(marked + "/Tools/Setup.app", QStringLiteral("com.example.kit.setup"), 10);
    ASSERT_TRUE(PlatformTestUtil::writeFile(marked + "/Tools/Payload.pkg", "pkg"));
    ASSERT_TRUE(PlatformTestUtil::writeFile(marked + "/Kit Image.dmg", "dmg"));
    ASSERT_TRUE(PlatformTestUtil::writeFile(home + "/Downloads/Loose.pkg", "pkg"));
    // A null return stands for success here. The mark is the only thing that makes this folder a
    // package, as its name has no extension.
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(marked, true).isNull());

    // The first predicate does not take the folder itself, yet Payload.pkg and Kit Image.dmg must
    // still be held back because of its mark. The second takes the folder and all paths below it,
    // and only the application may come along.
    const struct {
        QString format;
        QSet<QString> expected;
    } cases[] = {
        { QStringLiteral("(kMDItemFSName ENDSWITH[c] '.pkg') OR (kMDItemFSName ENDSWITH[c] '.dmg')"),
            { home + "/Downloads/Loose.pkg" } },
        { QStringLiteral("kMDItemPath BEGINSWITH '") + marked + QStringLiteral("'"),
            { marked, marked + "/Tools/Setup.app" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.format.toStdString());
        MetadataQuery query;
        ASSERT_TRUE(query.setPredicateFormat(test.format));
        query.setSearchScopes({ MetadataQuery::UserHomeScope });
        ASSERT_TRUE(runToFinish(query));
        EXPECT_EQ(resultPaths(query), test.expected);
        for (const Platform::MetadataItem& item : query.results()) {
            // Holds only in the second case; the set comparison above has already shown that the
            // folder is among those results.
            if (item.valueForAttribute(MetadataAttributes::Path) == marked) {
                EXPECT_EQ(item.valueForAttribute(MetadataAttributes::ContentType).toString(),
                    QStringLiteral("com.apple.package"));
                // The package's total: the application's files and the two
                // plain files inside.
                EXPECT_GE(item.valueForAttribute(MetadataAttributes::FSSize).toLongLong(), 16);
            }
        }
    }
}

TEST_F(MetadataQueryTest, ReportsAttributesAndBundleTotals)
{
    MetadataQuery query;
    ASSERT_TRUE(query.setPredicateFormat(
        QStringLiteral("kMDItemCFBundleIdentifier == %@"), { QStringLiteral("com.example.notes") }));
    query.setSearchScopes({ QStringLiteral("/Applications") });
    ASSERT_TRUE(runToFinish(query));
    // Asserted, not just expected, because the checks below read the item at index 0.
    ASSERT_EQ(query.resultCount(), 1);
    const Platform::MetadataItem item = query.resultAtIndex(0);
    EXPECT_EQ(item.valueForAttribute(MetadataAttributes::Path).toString(), QStringLiteral("/Applications/Notes.app"));
    EXPECT_EQ(item.valueForAttribute(MetadataAttributes::FSName).toString(), QStringLiteral("Notes.app"));
    // The display name leaves out the extension that FSName keeps.
    EXPECT_EQ(item.valueForAttribute(MetadataAttributes::DisplayName).toString(), QStringLiteral("Notes"));
    EXPECT_EQ(item.valueForAttribute(MetadataAttributes::ContentType).toString(),
        QStringLiteral("com.apple.application-bundle"));
    EXPECT_EQ(
        item.valueForAttribute(MetadataAttributes::CFBundleIdentifier).toString(), QStringLiteral("com.example.notes"));
    // An attribute without a value reads as an invalid QVariant, so callers can tell it from an
    // empty or zero value.
    EXPECT_FALSE(item.valueForAttribute(MetadataAttributes::LastUsedDate).isValid());

    // The bundle's size is the total of everything inside it, the inner
    // application included.
    qint64 expected = 0;
    // Adds up the files independently of the query. Hidden files must be asked for explicitly,
    // since QDirIterator leaves them out by default.
    QDirIterator it(
        QStringLiteral("/Applications/Notes.app"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        expected += it.fileInfo().size();
    }
    // The two executables make 5000 + 100 = 5100 bytes and the two property lists push the sum
    // above that. This guards against an empty walk, with which the comparison below would prove
    // little.
    ASSERT_GT(expected, 5100);
    EXPECT_EQ(item.valueForAttribute(MetadataAttributes::FSSize).toLongLong(), expected);
    EXPECT_EQ(item.valueForAttribute(MetadataAttributes::LogicalSize).toLongLong(), expected);
    // Space on disk depends on how the file system allocates blocks, so it is only bounded from
    // below by the logical size.
    EXPECT_GE(item.valueForAttribute(MetadataAttributes::PhysicalSize).toLongLong(), expected);
    // With one result, 1 is the first index past the end. It and a negative index both give an
    // item without attributes.
    EXPECT_FALSE(query.resultAtIndex(1).valueForAttribute(MetadataAttributes::Path).isValid());
    EXPECT_FALSE(query.resultAtIndex(-1).valueForAttribute(MetadataAttributes::Path).isValid());
}

TEST_F(MetadataQueryTest, BundleTotalsCountHiddenFilesAndEachHardLinkOncePerBundle)
{
    // Hidden files count in a bundle's size though no result comes from
    // them; a file linked twice inside one bundle counts once in it, and a
    // file linked into a nested application counts in both applications.
    const QString outer = QStringLiteral("/Applications/Linked Suite.app");
    const QString inner = outer + QStringLiteral("/Contents/Helpers/Agent.app");
    makeApp(outer, QStringLiteral("com.example.suite"), 300);
    makeApp(inner, QStringLiteral("com.example.suite.agent"), 40);
    ASSERT_TRUE(PlatformTestUtil::writeFile(outer + "/Contents/Resources/.cache/blob", QByteArray(700, 'h')));
    ASSERT_TRUE(PlatformTestUtil::writeFile(inner + "/Contents/.hidden", QByteArray(60, 'h')));
    ASSERT_TRUE(PlatformTestUtil::writeFile(inner + "/Contents/Resources/shared.bin", QByteArray(9000, 's')));
    // The first link stays within the inner application, the second lies in the outer one only.
    // Together with the original, the same 9000 bytes have two names in the inner bundle and three
    // in the outer.
    for (const QString& link : { inner + "/Contents/Resources/shared again.bin", outer + "/Contents/shared.bin" }) {
        ASSERT_EQ(
            ::link(QString(inner + "/Contents/Resources/shared.bin").toUtf8().constData(), link.toUtf8().constData()),
            0);
    }
    // What a walk of each bundle on its own gives, every name once.
    const auto logicalTotal = [](const QString& bundle) {
        // Keyed by inode number: a further name of the same file replaces the entry instead of
        // adding one, so its size enters the total once. The inode alone is enough because hard
        // links cannot cross file systems.
        QHash<quint64, qint64> sizes;
        QDirIterator it(bundle, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            struct stat st { };
            // lstat describes the entry itself, so a symbolic link would count with its own size
            // and not its target's.
            if (::lstat(it.filePath().toUtf8().constData(), &st) == 0)
                sizes.insert(quint64(st.st_ino), qint64(st.st_size));
        }
        qint64 total = 0;
        for (const qint64 size : sizes)
            total += size;
        return total;
    };

    MetadataQuery query;
    ASSERT_TRUE(query.setPredicateFormat(QStringLiteral("kMDItemFSName ENDSWITH '.app'")));
    // With the bundle itself as the scope, the walk reports what lies inside it but not the scope
    // folder, so only the inner application is found.
    query.setSearchScopes({ outer });
    ASSERT_TRUE(runToFinish(query));
    QHash<QString, Platform::MetadataItem> byPath;
    for (const Platform::MetadataItem& item : query.results())
        byPath.insert(item.valueForAttribute(MetadataAttributes::Path).toString(), item);
    ASSERT_EQ(byPath.keys().size(), 1);
    ASSERT_TRUE(byPath.contains(inner));
    EXPECT_EQ(byPath.value(inner).valueForAttribute(MetadataAttributes::FSSize).toLongLong(), logicalTotal(inner));

    // The same query runs again with a wider scope and its results start over. Inserting into
    // byPath replaces the inner item of the first run, so the checks below see the second run's
    // values.
    query.setSearchScopes({ QStringLiteral("/Applications") });
    ASSERT_TRUE(runToFinish(query));
    QStringList order;
    for (const Platform::MetadataItem& item : query.results()) {
        const QString path = item.valueForAttribute(MetadataAttributes::Path).toString();
        order.append(path);
        byPath.insert(path, item);
    }
    // A bundle is listed before the applications inside it.
    ASSERT_TRUE(order.contains(outer) && order.contains(inner));
    // Position matters here, so the list of paths is used instead of a set.
    EXPECT_LT(order.indexOf(outer), order.indexOf(inner));
    const qint64 outerTotal = logicalTotal(outer);
    const qint64 innerTotal = logicalTotal(inner);
    // Spelled out so that a mistake in logicalTotal cannot hide: 40 for the executable, 60 hidden
    // and 9000 shared make 9100, plus the property list. The name "shared again.bin" adds nothing.
    EXPECT_EQ(innerTotal, 40 + 60 + 9000 + QFileInfo(inner + "/Contents/Info.plist").size());
    // The outer bundle adds 300 + 700 = 1000 bytes and its property list to the inner total. Its
    // own link to the shared file adds nothing, as those 9000 bytes are already in the inner
    // total.
    EXPECT_EQ(outerTotal, 300 + 700 + innerTotal + QFileInfo(outer + "/Contents/Info.plist").size());
    EXPECT_EQ(byPath.value(outer).valueForAttribute(MetadataAttributes::FSSize).toLongLong(), outerTotal);
    EXPECT_EQ(byPath.value(outer).valueForAttribute(MetadataAttributes::LogicalSize).toLongLong(), outerTotal);
    EXPECT_EQ(byPath.value(inner).valueForAttribute(MetadataAttributes::FSSize).toLongLong(), innerTotal);
    // The shared file alone accounts for the 9000. The outer bundle holds the same blocks and
    // further files, so its space on disk has to be strictly larger.
    EXPECT_GE(byPath.value(inner).valueForAttribute(MetadataAttributes::PhysicalSize).toLongLong(), 9000);
    EXPECT_LT(byPath.value(inner).valueForAttribute(MetadataAttributes::PhysicalSize).toLongLong(),
        byPath.value(outer).valueForAttribute(MetadataAttributes::PhysicalSize).toLongLong());
}

TEST_F(MetadataQueryTest, ContentTypeTellsApplicationsFromLinksAndFiles)
{
    MetadataQuery query;
    // Alias.app is missing from the expected paths although its name fits: a link to an
    // application does not have the application's content type.
    ASSERT_TRUE(query.setPredicateFormat(
        QStringLiteral("kMDItemContentType == 'com.apple.application-bundle' || kMDItemFSName == 'readme.app.txt'")));
    query.setSearchScopes({ QStringLiteral("/Applications") });
    ASSERT_TRUE(runToFinish(query));
    EXPECT_EQ(resultPaths(query),
        (QSet<QString> { QStringLiteral("/Applications/Notes.app"), QStringLiteral("/Applications/Suite/Editor.app"),
            QStringLiteral("/Applications/Notes.app/Contents/Helpers/Inner.app"),
            QStringLiteral("/Applications/readme.app.txt") }));
    for (const Platform::MetadataItem& item : query.results()) {
        if (item.valueForAttribute(MetadataAttributes::FSName) == QStringLiteral("readme.app.txt")) {
            // A plain file reports its own length, and its missing bundle identifier is an invalid
            // value instead of an empty string.
            EXPECT_EQ(item.valueForAttribute(MetadataAttributes::FSSize).toLongLong(), 1);
            EXPECT_FALSE(item.valueForAttribute(MetadataAttributes::CFBundleIdentifier).isValid());
        }
    }
}

TEST_F(MetadataQueryTest, NestedAndRepeatedScopesReportEachFileOnce)
{
    MetadataQuery query;
    ASSERT_TRUE(
        query.setPredicateFormat(QStringLiteral("kMDItemFSName == 'Editor.app' || kMDItemFSName == 'Mine.app'")));
    // Suite lies inside /Applications, which is itself given twice, once with a trailing slash.
    // Walking each scope as written would report Editor.app three times.
    query.setSearchScopes({ QStringLiteral("/Applications/Suite"), QStringLiteral("/Applications/"),
        QStringLiteral("/Applications"), home + QStringLiteral("/Applications") });
    ASSERT_TRUE(runToFinish(query));
    // The set below would hide duplicates, so the count is what proves that each file came once.
    EXPECT_EQ(query.resultCount(), 2);
    EXPECT_EQ(resultPaths(query),
        (QSet<QString> {
            QStringLiteral("/Applications/Suite/Editor.app"), home + QStringLiteral("/Applications/Mine.app") }));
}

TEST_F(MetadataQueryTest, TheResultsAreThoseOfOneThreadWhateverTheCountOfThreads)
{
    // Many entries in the scopes, each of another shape: applications with
    // helpers, packages with hidden files and hard links inside, plain and
    // hidden folders, files and links; results from every depth.
    for (int index = 0; index < 24; ++index) {
        // The remainders 3, 4 and 5 mix the shapes: App 0 has an agent, a hidden file and a hard
        // link, App 3 just the agent, App 4 just the hidden file and the link. Folders of very
        // uneven size give the threads differing amounts of work.
        const QString app = QStringLiteral("/Applications/App %1.app").arg(index);
        makeApp(app, QStringLiteral("com.example.app%1").arg(index), 100 + index);
        if (index % 3 == 0)
            makeApp(app + "/Contents/Library/LoginItems/Agent.app", QStringLiteral("com.example.agent%1").arg(index),
                10 + index);
        if (index % 4 == 0) {
            ASSERT_TRUE(PlatformTestUtil::writeFile(app + "/Contents/.hidden/blob", QByteArray(50 + index, 'h')));
            ASSERT_EQ(::link(QString(app + "/Contents/MacOS/exe").toUtf8().constData(),
                          QString(app + "/Contents/exe again").toUtf8().constData()),
                0);
        }
        if (index % 5 == 0)
            makeApp(QStringLiteral("/Applications/Folder %1/Tool.app").arg(index),
                QStringLiteral("com.example.tool%1").arg(index), 20);
        ASSERT_TRUE(PlatformTestUtil::writeFile(home + QStringLiteral("/Downloads/setup %1.dmg").arg(index), "d"));
    }
    // Returns complete attribute maps in result order, so comparing two runs also compares order
    // and sizes. EXPECT is used since GoogleTest's ASSERT macros only work in functions returning
    // void.
    const auto run = [](const QString& format, const QStringList& scopes) {
        MetadataQuery query;
        EXPECT_TRUE(query.setPredicateFormat(format));
        query.setSearchScopes(scopes);
        EXPECT_TRUE(runToFinish(query));
        QList<QVariantMap> results;
        for (const Platform::MetadataItem& item : query.results())
            results.append(item.attributes);
        return results;
    };
    // The three predicates differ in what they take: applications over two scopes, everything in
    // one, and plain files below the home folder.
    const std::pair<QString, QStringList> queries[] = {
        { QStringLiteral("kMDItemFSName ENDSWITH '.app'"), { QStringLiteral("/Applications"), home } },
        { QStringLiteral("TRUEPREDICATE"), { QStringLiteral("/Applications") } },
        { QStringLiteral("kMDItemFSName ENDSWITH[c] '.dmg'"), { MetadataQuery::UserHomeScope } },
    };
    // The thread count is set for the class and not for one query, so it is remembered here and
    // put back at the end for later tests.
    const std::size_t threads = MetadataQuery::walkingThreads();
    std::vector<QList<QVariantMap>> alone;
    for (const auto& [format, scopes] : queries) {
        SCOPED_TRACE(format.toStdString());
        MetadataQuery::setWalkingThreads(1);
        alone.push_back(run(format, scopes));
        // The loop made 24 applications and 24 disk images, so each of the queries must find at
        // least that many. Equal but empty lists would otherwise pass the comparisons.
        ASSERT_GE(alone.back().size(), 24);
        for (const std::size_t count : { 2, 4, 8 }) {
            MetadataQuery::setWalkingThreads(count);
            EXPECT_EQ(run(format, scopes), alone.back()) << count << " threads";
        }
    }
    // Once the folders rest, the first walk keeps what it reads and the
    // others take it up: the same results again, for any count of threads.
    sleep(3);
    for (size_t query = 0; query < std::size(queries); ++query) {
        SCOPED_TRACE(queries[query].first.toStdString());
        // The first walk fills the kept folders and the following ones draw on them. The closing 1
        // shows that a single thread also gets the same results from what is kept. The baseline is
        // still the one recorded before the folders were at rest.
        for (const std::size_t count : { 1, 2, 4, 8, 1 }) {
            MetadataQuery::setWalkingThreads(count);
            EXPECT_EQ(run(queries[query].first, queries[query].second), alone[query]) << count << " threads, at rest";
        }
    }
    MetadataQuery::setWalkingThreads(threads);
}

// What a walk finds after folders it kept changed and came to rest again is
// what a walk that never saw them finds: each case changes one folder in
// one way, and the walks' predicate keeps of a folder only its folders and
// the entries it takes (".dmg", ".app", "Kit…").
TEST_F(MetadataQueryTest, AFolderThatChangedIsReadAfreshOnceAtRestAgain)
{
    const QString root = home + QStringLiteral("/Changes");
    auto& fm = Platform::FileManager::defaultManager();
    const auto write = [](const QString& path, int bytes = 1) {
        ASSERT_TRUE(PlatformTestUtil::writeFile(path, QByteArray(bytes, 'x'))) << path.toStdString();
    };
    // Moves the entry without copying, so a moved folder keeps its inode and its contents. That is
    // what the cases with exchanged names depend on.
    const auto rename = [](const QString& from, const QString& to) {
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
            << from.toStdString();
    };
    const auto mark = [](const QString& path, bool marked) {
        ASSERT_TRUE(Platform::FilePackages::setPackageMark(path, marked).isNull()) << path.toStdString();
    };
    // Each case gets a folder of its own, handed to before and change as an absolute path. The
    // result lists are relative to it and may be in any order, as both sides are sorted before
    // comparing.
    const struct {
        const char* name;
        std::function<void(const QString&)> before;
        std::function<void(const QString&)> change;
        QStringList foundBefore; // relative to the case's folder
        QStringList foundAfter;
    } cases[] = {
        { "an entry added", [&](const QString& at) { write(at + "/Box/old.dmg"); },
            [&](const QString& at) { write(at + "/Box/new.dmg"); }, { "Box/old.dmg" },
            { "Box/old.dmg", "Box/new.dmg" } },
        { "an entry removed",
            [&](const QString& at) {
                ASSERT_TRUE(QDir().mkpath(at + "/Box/Kit Gone"));
                write(at + "/Box/kept.dmg");
            },
            [&](const QString& at) { ASSERT_TRUE(fm.removeItemAtPath(at + "/Box/Kit Gone")); },
            { "Box/Kit Gone", "Box/kept.dmg" }, { "Box/kept.dmg" } },
        { "an entry renamed", [&](const QString& at) { write(at + "/Box/before.dmg"); },
            [&](const QString& at) { rename(at + "/Box/before.dmg", at + "/Box/after.dmg"); }, { "Box/before.dmg" },
            { "Box/after.dmg" } },
        { "a file renamed into what the predicate takes", [&](const QString& at) { write(at + "/Box/image.part"); },
            [&](const QString& at) { rename(at + "/Box/image.part", at + "/Box/image.dmg"); }, {},
            { "Box/image.dmg" } },
        { "a folder turned into a link",
            [&](const QString& at) {
                // Starts as a real application and becomes a link of the same name. The link still
                // matches by name, but its target must not be walked under Box. The image in the
                // target is deleted too, so nothing else is left to find in this case.
                makeApp(at + "/Box/Tool.app", QStringLiteral("com.example.changes.tool"), 10);
                write(at + "/Elsewhere/inner.dmg");
            },
            [&](const QString& at) {
                ASSERT_TRUE(fm.removeItemAtPath(at + "/Box/Tool.app"));
                ASSERT_TRUE(fm.createSymbolicLinkAtPath(at + "/Box/Tool.app", at + "/Elsewhere"));
                ASSERT_TRUE(fm.removeItemAtPath(at + "/Elsewhere/inner.dmg"));
            },
            { "Box/Tool.app", "Elsewhere/inner.dmg" }, { "Box/Tool.app" } },
        { "a folder replaced by another of the same name",
            [&](const QString& at) {
                write(at + "/Box/Inner/old.dmg");
                // The substitute is prepared outside the walked root: for the folder "case 5"
                // under root, at.mid(root.size()) is "/case 5", giving Spare/case 5/Inner in the
                // home folder. Nothing in Spare can turn up in the results.
                write(home + "/Spare" + at.mid(root.size()) + "/Inner/new.dmg");
            },
            [&](const QString& at) {
                // The old folder has to move out first, because rename fails when the target is a
                // folder that is not empty.
                rename(at + "/Box/Inner", home + "/Spare" + at.mid(root.size()) + "/Old Inner");
                rename(home + "/Spare" + at.mid(root.size()) + "/Inner", at + "/Box/Inner");
            },
            { "Box/Inner/old.dmg" }, { "Box/Inner/new.dmg" } },
        { "a package mark set above folders at rest",
            [&](const QString& at) {
                // Not taken by the predicate itself, but its 300 bytes belong to Kit's size once
                // Kit is a package. The mark goes on Kit while the contents of Sub stay as they
                // were, so a kept listing of Sub must not bring inside.dmg back.
                write(at + "/Kit/Sub/data.bin", 300);
                write(at + "/Kit/Sub/inside.dmg");
            },
            [&](const QString& at) { mark(at + "/Kit", true); }, { "Kit", "Kit/Sub/inside.dmg" }, { "Kit" } },
        { "a package mark cleared",
            [&](const QString& at) {
                // The reverse direction: while Kit is marked, neither image is reported, at either
                // depth; with the mark gone, both must appear.
                write(at + "/Kit/loose.dmg");
                write(at + "/Kit/Sub/deeper.dmg");
                mark(at + "/Kit", true);
            },
            [&](const QString& at) { mark(at + "/Kit", false); }, { "Kit" },
            { "Kit", "Kit/loose.dmg", "Kit/Sub/deeper.dmg" } },
        { "a file grown inside an application",
            [&](const QString& at) { makeApp(at + "/Tool.app", QStringLiteral("com.example.changes.grown"), 100); },
            [&](const QString& at) { write(at + "/Tool.app/Contents/MacOS/exe", 7000); }, { "Tool.app" },
            { "Tool.app" } },
        { "a file added deep inside an application",
            [&](const QString& at) {
                makeApp(at + "/Tool.app", QStringLiteral("com.example.changes.added"), 100);
                // The folder exists before the first walk, so the later change adds a file only at
                // the deepest level. The paths found are the same before and after; only the
                // application's size gives the change away.
                ASSERT_TRUE(QDir().mkpath(at + "/Tool.app/Contents/Resources/en.lproj"));
            },
            [&](const QString& at) { write(at + "/Tool.app/Contents/Resources/en.lproj/Help.txt", 5000); },
            { "Tool.app" }, { "Tool.app" } },
    };
    // The folder number is the index in the array, and the lookups below rebuild the same name
    // from it.
    for (size_t index = 0; index < std::size(cases); ++index)
        cases[index].before(root + QStringLiteral("/case %1").arg(index));
    MetadataQuery query;
    ASSERT_TRUE(query.setPredicateFormat(QStringLiteral(
        "kMDItemFSName ENDSWITH '.dmg' || kMDItemFSName ENDSWITH '.app' || kMDItemFSName BEGINSWITH 'Kit'")));
    query.setSearchScopes({ root });
    // Each result as one line, its attributes in name order, each ending
    // with "|".
    const auto walk = [&query] {
        // One query object serves each walk, and each run replaces the previous results. Writing
        // out all attributes makes a stale size visible even where the paths agree.
        EXPECT_TRUE(runToFinish(query));
        std::vector<std::string> results;
        for (const Platform::MetadataItem& item : query.results()) {
            QString line;
            for (auto it = item.attributes.constBegin(); it != item.attributes.constEnd(); ++it)
                line += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char('|');
            results.push_back(line.toStdString());
        }
        return results;
    };
    // Cuts the relative path out of each line of one case. For case 0, the text "kMDItemPath=",
    // root and "/case 0/" is skipped, and "Box/old.dmg" is what remains up to the next "|". The
    // slash after the number keeps "case 1" from also matching a "case 10".
    const auto found = [&](const std::vector<std::string>& results, size_t index) {
        const std::string at
            = (QStringLiteral("kMDItemPath=") + root + QStringLiteral("/case %1/").arg(index)).toStdString();
        std::vector<std::string> paths;
        for (const std::string& result : results) {
            const size_t start = result.find(at);
            if (start != std::string::npos)
                paths.push_back(
                    result.substr(start + at.size(), result.find('|', start + at.size()) - start - at.size()));
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    const auto sorted = [](const QStringList& paths) {
        std::vector<std::string> sortedPaths;
        for (const QString& path : paths)
            sortedPaths.push_back(path.toStdString());
        std::sort(sortedPaths.begin(), sortedPaths.end());
        return sortedPaths;
    };

    // At rest: the first walk keeps what it reads, the next takes it up.
    sleep(3);
    const std::vector<std::string> first = walk();
    // Compares the lines in order, so a walk from kept folders must agree in order and sizes too.
    EXPECT_EQ(walk(), first);
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(found(first, index), sorted(cases[index].foundBefore)) << cases[index].name;

    // The changes are made together, so that a single pause lets all the folders come to rest
    // again.
    for (size_t index = 0; index < std::size(cases); ++index)
        cases[index].change(root + QStringLiteral("/case %1").arg(index));
    sleep(3);
    // This walk has to come before clear(): it is the one that may still use outdated listings,
    // and the walk afterwards supplies the truth to hold it against. Clearing first would compare
    // two fresh walks.
    const std::vector<std::string> after = walk();
    Platform::WalkedFolders::clear();
    // Every result, its attributes and sizes, as a walk afresh gives it.
    const std::vector<std::string> afresh = walk();
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(found(after, index), sorted(cases[index].foundAfter));
        const std::string at
            = (QStringLiteral("kMDItemPath=") + root + QStringLiteral("/case %1/").arg(index)).toStdString();
        // Narrows the comparison to one case, so a failure names the change that was missed. The
        // comparison of the complete lists at the end also covers the order across cases.
        const auto ofCase = [&at](const std::vector<std::string>& results) {
            std::vector<std::string> lines;
            std::copy_if(results.begin(), results.end(), std::back_inserter(lines),
                [&at](const std::string& line) { return line.find(at) != std::string::npos; });
            return lines;
        };
        EXPECT_EQ(ofCase(after), ofCase(afresh));
    }
    EXPECT_EQ(after, afresh);
}

// Queries of one predicate at once, over folders kept and being kept, each
// find what one query alone finds.
TEST_F(MetadataQueryTest, QueriesAtOnceOverKeptFoldersFindWhatOneFinds)
{
    // Thirty applications and thirty images, one to a folder, make the 60 results demanded below
    // and leave many small folders to keep.
    for (int index = 0; index < 30; ++index) {
        makeApp(QStringLiteral("/Applications/Set %1/Tool %1.app").arg(index),
            QStringLiteral("com.example.set%1").arg(index), 50 + index);
        ASSERT_TRUE(PlatformTestUtil::writeFile(home + QStringLiteral("/Stuff/%1/image.dmg").arg(index), "d"));
    }
    const QString format = QStringLiteral("kMDItemFSName ENDSWITH '.app' || kMDItemFSName ENDSWITH '.dmg'");
    const QStringList scopes { QStringLiteral("/Applications"), home };
    // Complete attribute maps in result order, so the queries must agree on more than paths.
    const auto resultsOf = [](const MetadataQuery& query) {
        QList<QVariantMap> results;
        for (const Platform::MetadataItem& item : query.results())
            results.append(item.attributes);
        return results;
    };
    sleep(3);
    MetadataQuery alone;
    ASSERT_TRUE(alone.setPredicateFormat(format));
    alone.setSearchScopes(scopes);
    ASSERT_TRUE(runToFinish(alone));
    const QList<QVariantMap> expected = resultsOf(alone);
    ASSERT_GE(expected.size(), 60);
    // Some of the kept folders change meanwhile; the rest are taken up.
    Platform::WalkedFolders::clear();
    // In round 0 nothing is kept yet, so the four queries read and keep the same folders side by
    // side. Round 1 first changes one folder by a text file that the predicate does not take, so
    // the expected results stay the same. Round 2 runs with whatever the earlier rounds kept.
    for (int round = 0; round < 3; ++round) {
        if (round == 1) {
            ASSERT_TRUE(PlatformTestUtil::writeFile(home + QStringLiteral("/Stuff/3/notes.txt"), "n"));
        }
        // Held by pointer, so each query stays at its address while the vector grows and walks are
        // already running.
        std::vector<std::unique_ptr<MetadataQuery>> queries;
        for (int index = 0; index < 4; ++index) {
            queries.push_back(std::make_unique<MetadataQuery>());
            queries.back()->setPredicateFormat(format);
            queries.back()->setSearchScopes(scopes);
            ASSERT_TRUE(queries.back()->start());
        }
        // Waits only after the four have been started, so that their walks can overlap; the state
        // of the queries is polled instead of counting notifications.
        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [&] {
                return std::none_of(
                    queries.begin(), queries.end(), [](const auto& query) { return query->isGathering(); });
            },
            30.0));
        for (const auto& query : queries)
            EXPECT_EQ(resultsOf(*query), expected) << "round " << round;
    }
}

TEST(MetadataQueryScopes, ResolveToOutermostFolders)
{
    const QString home = Platform::SearchPaths::homeDirectoryForCurrentUser();
    // Suite is absorbed by /Applications, while "/Applications Extra" stays: it shares the
    // beginning of the text but is not inside that folder, so whole path components have to be
    // compared. The relative path is dropped.
    EXPECT_EQ(MetadataQuery::resolvedScopeFolders({ QStringLiteral("/Applications/Suite"),
                  QStringLiteral("/Applications"), QStringLiteral("/Applications Extra"), QStringLiteral("relative") }),
        (QStringList { QStringLiteral("/Applications"), QStringLiteral("/Applications Extra") }));
    // The scope constant is resolved to the real home folder before nesting is judged, so the
    // Applications folder inside it disappears.
    EXPECT_EQ(
        MetadataQuery::resolvedScopeFolders({ MetadataQuery::UserHomeScope, home + QStringLiteral("/Applications") }),
        QStringList { home });
    // An empty scope list means the whole computer, the same as naming that scope.
    const QStringList computer = MetadataQuery::resolvedScopeFolders({});
    EXPECT_TRUE(computer.contains(QStringLiteral("/Applications")));
    EXPECT_TRUE(computer.contains(QStringLiteral("/Users")));
    EXPECT_EQ(computer, MetadataQuery::resolvedScopeFolders({ MetadataQuery::LocalComputerScope }));
    // The root folder's index is the computer's: the system's own folders
    // (/usr, /private, /proc) are not in it.
    EXPECT_EQ(computer, MetadataQuery::resolvedScopeFolders({ QStringLiteral("/") }));
    EXPECT_FALSE(computer.contains(QStringLiteral("/usr")));
}

TEST_F(MetadataQueryTest, FinishIsPostedLaterOnTheMainQueue)
{
    MetadataQuery query;
    ASSERT_TRUE(query.setPredicateFormat(QStringLiteral("kMDItemFSName ENDSWITH '.app'")));
    query.setSearchScopes({ home + QStringLiteral("/Applications") });
    bool onMain = false;
    // Atomic because the gathered handler reads it on the walk's thread while the observer raises
    // it on the main one.
    std::atomic<int> notifications = 0;
    auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, MetadataQuery::DidFinishGatheringNotification, [&](const Platform::Notification& n) {
            if (MetadataQuery::senderOfNotification(n) == query.identifier())
                ++notifications;
        });
    // The walk's thread is told first, the results readable.
    std::atomic<int> gathered = 0;
    // The starting values are ones the test does not accept: true here and -1 below. A handler
    // that did not run therefore cannot pass for one that ran correctly.
    std::atomic<bool> gatheredOnMain = true;
    std::atomic<int> resultsWhenGathered = -1;
    std::atomic<int> notificationsWhenGathered = -1;
    // Set before the start, since the walk may be over at any moment after it.
    query.setGatheredHandler([&] {
        ++gathered;
        gatheredOnMain = Platform::DispatchQueue::isMainThread();
        resultsWhenGathered = query.resultCount();
        notificationsWhenGathered = notifications.load();
    });
    // runToFinish adds an observer of its own; the one above keeps counting beside it.
    ASSERT_TRUE(runToFinish(query, &onMain));
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(TestSupport::drainMainQueue()); // where a second notice would be
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(gathered, 1);
    EXPECT_FALSE(gatheredOnMain);
    // One result was already readable in the handler, and the 0 below shows that the notification
    // had not been delivered by then.
    EXPECT_EQ(resultsWhenGathered, 1);
    EXPECT_EQ(notificationsWhenGathered, 0);
    EXPECT_EQ(resultPaths(query), QSet<QString> { home + QStringLiteral("/Applications/Mine.app") });
}

TEST_F(MetadataQueryTest, StopKeepsResultsAndSilencesTheQuery)
{
    // Enough files that the walk is still running when the first result is in.
    const QString root = home + QStringLiteral("/Many");
    // 40 folders with 100 files each give the 4000 results expected of the complete run at the
    // end.
    for (int folder = 0; folder < 40; ++folder) {
        QDir().mkpath(QStringLiteral("%1/f%2").arg(root).arg(folder));
        for (int file = 0; file < 100; ++file)
            ASSERT_TRUE(
                PlatformTestUtil::writeFile(QStringLiteral("%1/f%2/%3.dmg").arg(root).arg(folder).arg(file), "d"));
    }
    MetadataQuery query;
    ASSERT_TRUE(query.setPredicateFormat(QStringLiteral("kMDItemFSName LIKE '*.dmg'")));
    query.setSearchScopes({ root });
    // A plain number is enough, as the notification is delivered on the main thread, where this
    // test runs.
    int notifications = 0;
    auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, MetadataQuery::DidFinishGatheringNotification, [&](const Platform::Notification& n) {
            if (MetadataQuery::senderOfNotification(n) == query.identifier())
                ++notifications;
        });
    ASSERT_TRUE(query.start());
    EXPECT_EQ(notifications, 0); // never told from within start()
    EXPECT_TRUE(query.isGathering());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Spins without running the main queue, so no notification can be delivered before stop(),
    // even if the walk should finish meanwhile. The deadline keeps a walk that finds nothing from
    // hanging the test.
    while (query.resultCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    query.stop();
    // How far the walk got varies, so the exact number is not tested; it only has to stay
    // unchanged once the walk has ended.
    const int kept = query.resultCount();
    EXPECT_GT(kept, 0);
    EXPECT_TRUE(query.isStopped());
    EXPECT_FALSE(query.isGathering());
    // The walk has ended, and told the main queue what it would tell.
    ASSERT_TRUE(TestSupport::drainConcurrentPool());
    // Drained after the pool, because the walk may still hand something to the main queue as it
    // ends. The other way round, a late notice could go unseen.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(query.resultCount(), kept);
    EXPECT_EQ(notifications, 0);

    // A stopped query may run again, from an empty list.
    ASSERT_TRUE(runToFinish(query));
    // Exactly 4000, not 4000 plus the number kept: the second run does not add to the results of
    // the stopped one.
    EXPECT_EQ(query.resultCount(), 4000);
    // The single notice belongs to the second run; the stopped run contributed none.
    EXPECT_EQ(notifications, 1);
}

TEST_F(MetadataQueryTest, UnknownPredicateDoesNotStart)
{
    MetadataQuery query;
    // MATCHES is an operator the predicates do not support, so setting the format fails and
    // start() has nothing it can run. The query's state must look as if start() had not been
    // called.
    EXPECT_FALSE(query.setPredicateFormat(QStringLiteral("kMDItemFSName MATCHES '.*'")));
    query.setSearchScopes({ QStringLiteral("/Applications") });
    EXPECT_FALSE(query.start());
    EXPECT_FALSE(query.isStarted());
    EXPECT_FALSE(query.isGathering());
    EXPECT_EQ(query.resultCount(), 0);

    // A query that was not given a predicate is refused in the same way as one whose predicate was
    // invalid.
    MetadataQuery withoutPredicate;
    EXPECT_FALSE(withoutPredicate.start());
}

TEST_F(MetadataQueryTest, AQueryDestroyedWhileGatheringPostsNothing)
{
    int notifications = 0;
    auto observer = std::make_shared<int>(0);
    // Counts notices from any sender: the query is gone by the time they could arrive, so its
    // identifier can no longer be asked for.
    Platform::NotificationCenter::defaultCenter().addObserver(observer, MetadataQuery::DidFinishGatheringNotification,
        [&](const Platform::Notification&) { ++notifications; });
    {
        // The inner block destroys the query right after the start, without stop(), while its walk
        // may still be going on.
        MetadataQuery query;
        ASSERT_TRUE(query.setPredicateFormat(QStringLiteral("kMDItemFSName ENDSWITH '.app'")));
        query.setSearchScopes({ QStringLiteral("/Applications") });
        ASSERT_TRUE(query.start());
    }
    // The pool is drained before the main queue, so a notice posted by the ending walk would be
    // delivered before the count is checked.
    ASSERT_TRUE(TestSupport::drainConcurrentPool());
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(notifications, 0);
}

} // namespace

} // namespace MetadataQueryTestFile
