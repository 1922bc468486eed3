/*
 * Checks how a bundle's Info.plist, resources and program are found on disk, and how a folder
 * entry is compared with a wanted bundle name. Most cases lay out a bundle with makeBundle, then
 * open it through Bundle::bundleWithPath or ask Bundle::infoPlistPathForBundle, and expect paths
 * in the spelling that the disk holds. Some layouts put names side by side that differ only in
 * case, so these cases need a file system that tells case apart. The first case reads the built
 * program's own bundle instead.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Foundation/PropertyList.h"
#include "PlatformTestUtil.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>

namespace BundleTestsFile {

using Platform::Bundle;
using Platform::PropertyList;

namespace {

// Lays out a bundle at the path with the given names for its Contents folder
// and Info.plist (an empty contents name makes a flat bundle).
void makeBundle(const QString& path, const QString& contents, const QString& infoName, const QVariantMap& info)
{
    // With the path /Applications/Case0.app and the contents name "Contents" the root is
    // /Applications/Case0.app/Contents; with an empty name it is the path itself. A failed ASSERT
    // below leaves only this helper, and the calling case carries on.
    const QString root = contents.isEmpty() ? path : path + QLatin1Char('/') + contents;
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(PropertyList::writeFile(root + QLatin1Char('/') + infoName, info, PropertyList::Format::Xml));
}

// The identifier is the part that varies, so a case can tell from it which Info.plist was read.
// The program name Sample is what the executable path is later built from.
QVariantMap infoFor(const QString& identifier)
{
    return { { QStringLiteral("CFBundleIdentifier"), identifier },
        { QStringLiteral("CFBundleName"), QStringLiteral("Sample") },
        { QStringLiteral("CFBundleExecutable"), QStringLiteral("Sample") } };
}

class BundleTest : public testing::Test {
protected:
    // The language decides which .lproj folder is searched: with en_US a resource in en.lproj is
    // found and one in fr.lproj is not. Without this the result would depend on the machine's
    // settings.
    void SetUp() override { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
};

} // namespace

TEST_F(BundleTest, MainBundleIsTheBuiltProgram)
{
    auto main = Bundle::mainBundle();
    ASSERT_NE(main, nullptr);
    // The expected place comes from the test support code, so this case needs the application to
    // be built first, with its program file in place and executable.
    EXPECT_EQ(main->bundlePath(), TestSupport::mainAppBundlePath());
    EXPECT_EQ(main->bundleIdentifier(), QStringLiteral("com.oruvex.Brisko-Pro"));
    EXPECT_EQ(main->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString(), QStringLiteral("Brisko"));
    EXPECT_EQ(main->executablePath(), TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/MacOS/Brisko"));
    EXPECT_TRUE(QFileInfo(main->executablePath()).isExecutable());
    EXPECT_EQ(main->resourcePath(), TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Resources"));
}

TEST_F(BundleTest, InfoPlistIsFoundWhateverTheCaseOfItsNames)
{
    struct Case {
        const char* contents;
        const char* infoName;
    };
    const std::vector<Case> cases {
        { "Contents", "Info.plist" }, { "Contents", "info.plist" }, { "contents", "Info.plist" },
        { "CONTENTS", "INFO.PLIST" }, { "", "Info.plist" }, // a flat bundle
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = QStringLiteral("/Applications/Case%1.app").arg(n);
        // The number is raised here and not in the line above, so both lines use the same one: the
        // first round makes Case0.app with com.example.case0. Swapping the lines would pair a path
        // with the wrong number.
        const QString identifier = QStringLiteral("com.example.case%1").arg(n++);
        makeBundle(path, QString::fromLatin1(c.contents), QString::fromLatin1(c.infoName), infoFor(identifier));
        auto bundle = Bundle::bundleWithPath(path);
        ASSERT_NE(bundle, nullptr) << path.toStdString();
        EXPECT_EQ(bundle->bundleIdentifier(), identifier) << c.contents << "/" << c.infoName;
        EXPECT_EQ(
            bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString(), QStringLiteral("Sample"));
    }
}

TEST_F(BundleTest, TheExactSpellingIsPreferredAndOnlyAFileIsAnInfoPlist)
{
    // Both spellings of the Contents folder: the exact one wins.
    makeBundle(QStringLiteral("/Applications/Both.app"), QStringLiteral("contents"), QStringLiteral("Info.plist"),
        infoFor(QStringLiteral("com.example.lower")));
    // A second makeBundle on the same path adds to what is there. Both.app now holds contents and
    // Contents next to each other, each with its own Info.plist.
    makeBundle(QStringLiteral("/Applications/Both.app"), QStringLiteral("Contents"), QStringLiteral("Info.plist"),
        infoFor(QStringLiteral("com.example.exact")));
    EXPECT_EQ(Bundle::infoPlistPathForBundle(QStringLiteral("/Applications/Both.app")),
        QStringLiteral("/Applications/Both.app/Contents/Info.plist"));

    // A Contents folder without an Info.plist gives way to another spelling.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/Applications/Other.app/Contents/MacOS")));
    makeBundle(QStringLiteral("/Applications/Other.app"), QStringLiteral("CONTENTS"), QStringLiteral("info.plist"),
        infoFor(QStringLiteral("com.example.other")));
    // The answer keeps the spelling of both parts, CONTENTS and info.plist, and is not rewritten
    // to the usual one. The exact Contents folder exists but holds only MacOS, so preferring it by
    // name alone would find nothing.
    EXPECT_EQ(Bundle::infoPlistPathForBundle(QStringLiteral("/Applications/Other.app")),
        QStringLiteral("/Applications/Other.app/CONTENTS/info.plist"));

    // A flat bundle whose "Info.plist" is a folder: the file of another
    // spelling is the one read.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/Applications/Flat.app/Info.plist")));
    // The empty contents name puts INFO.plist straight into Flat.app, beside the folder called
    // Info.plist.
    makeBundle(QStringLiteral("/Applications/Flat.app"), QString(), QStringLiteral("INFO.plist"),
        infoFor(QStringLiteral("com.example.flat")));
    EXPECT_EQ(Bundle::infoPlistPathForBundle(QStringLiteral("/Applications/Flat.app")),
        QStringLiteral("/Applications/Flat.app/INFO.plist"));

    // A folder with neither has none.
    ASSERT_TRUE(PlatformTestUtil::writeFile(QStringLiteral("/Applications/Plain/notes.txt"), "x"));
    EXPECT_TRUE(Bundle::infoPlistPathForBundle(QStringLiteral("/Applications/Plain")).isEmpty());
}

// The same path is asked about again after each change on disk. An answer remembered from an
// earlier call would name a file that has since been renamed or removed.
TEST_F(BundleTest, ARenamedOrRemovedInfoPlistIsSeenAtOnce)
{
    const QString path = QStringLiteral("/Applications/Renamed.app");
    makeBundle(
        path, QStringLiteral("Contents"), QStringLiteral("info.plist"), infoFor(QStringLiteral("com.example.r")));
    EXPECT_EQ(Bundle::infoPlistPathForBundle(path), path + QStringLiteral("/Contents/info.plist"));
    ASSERT_TRUE(
        QFile::rename(path + QStringLiteral("/Contents/info.plist"), path + QStringLiteral("/Contents/INFO.PLIST")));
    EXPECT_EQ(Bundle::infoPlistPathForBundle(path), path + QStringLiteral("/Contents/INFO.PLIST"));
    ASSERT_TRUE(QFile::remove(path + QStringLiteral("/Contents/INFO.PLIST")));
    EXPECT_TRUE(Bundle::infoPlistPathForBundle(path).isEmpty());
    // Contents is empty at this point, since its only file was just removed. After the rename
    // makeBundle finds CONTENTS already there and writes the new Info.plist into it.
    ASSERT_TRUE(QDir().rename(path + QStringLiteral("/Contents"), path + QStringLiteral("/CONTENTS")));
    makeBundle(
        path, QStringLiteral("CONTENTS"), QStringLiteral("Info.plist"), infoFor(QStringLiteral("com.example.r")));
    EXPECT_EQ(Bundle::infoPlistPathForBundle(path), path + QStringLiteral("/CONTENTS/Info.plist"));
}

// A null result means that no folder is at the path: a plain file, a missing path and an empty
// path all give it. A missing Info.plist does not.
TEST_F(BundleTest, BundleWithPathNeedsAFolder)
{
    ASSERT_TRUE(PlatformTestUtil::writeFile(QStringLiteral("/Applications/file.app"), "x"));
    EXPECT_EQ(Bundle::bundleWithPath(QStringLiteral("/Applications/file.app")), nullptr);
    EXPECT_EQ(Bundle::bundleWithPath(QStringLiteral("/Applications/None.app")), nullptr);
    EXPECT_EQ(Bundle::bundleWithPath(QString()), nullptr);

    // A folder without Info.plist is a bundle with nothing in it.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/Applications/Bare.app")));
    // The slash at the end is dropped, so bundlePath gives /Applications/Bare.app.
    auto bare = Bundle::bundleWithPath(QStringLiteral("/Applications/Bare.app/"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->bundlePath(), QStringLiteral("/Applications/Bare.app"));
    EXPECT_TRUE(bare->bundleIdentifier().isEmpty());
    // The program's name comes from Info.plist, so without that file there is no path to give.
    EXPECT_TRUE(bare->executablePath().isEmpty());
}

TEST_F(BundleTest, OnlyARegularFileIsReadAsInfoPlist)
{
    // A pipe named like the file would block the reader for ever.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/Applications/Pipe.app/Contents")));
    // The lower-case name makes sure that the search ignoring case meets the pipe too, not just a
    // lookup of the exact name. Opening a pipe for reading waits until some process opens it for
    // writing, and here none does.
    ASSERT_EQ(mkfifo("/Applications/Pipe.app/Contents/info.plist", 0600), 0);
    auto bundle = Bundle::bundleWithPath(QStringLiteral("/Applications/Pipe.app"));
    ASSERT_NE(bundle, nullptr);
    // The bundle itself is still made; only its dictionary stays empty.
    EXPECT_TRUE(bundle->infoDictionary().isEmpty());
}

TEST_F(BundleTest, PathForResourceSearchesResourcesAndLanguageFolders)
{
    // The resources have to be found below whichever spelling of the Contents folder exists, so
    // the whole case runs once for each. The paths differ as well, Res-Contents.app and
    // Res-contents.app, which keeps the two layouts apart.
    for (const QString& contents : { QStringLiteral("Contents"), QStringLiteral("contents") }) {
        const QString path = QStringLiteral("/Applications/Res-%1.app").arg(contents);
        makeBundle(path, contents, QStringLiteral("Info.plist"), infoFor(QStringLiteral("com.example.res")));
        const QString resources = path + QLatin1Char('/') + contents + QStringLiteral("/Resources");
        ASSERT_TRUE(PlatformTestUtil::writeFile(resources + QStringLiteral("/icon.svg"), "<svg/>"));
        ASSERT_TRUE(
            PlatformTestUtil::writeFile(resources + QStringLiteral("/en.lproj/Main.strings"), "\"a\" = \"b\";"));
        ASSERT_TRUE(PlatformTestUtil::writeFile(resources + QStringLiteral("/fr.lproj/Other.strings"), "x"));
        auto bundle = Bundle::bundleWithPath(path);
        ASSERT_NE(bundle, nullptr);
        const std::string where = contents.toStdString();

        EXPECT_EQ(bundle->resourcePath(), resources) << where;
        EXPECT_EQ(bundle->pathForResource(QStringLiteral("icon"), QStringLiteral("svg")), resources + "/icon.svg")
            << where;
        // A name that already carries its extension, with an empty type, leads to the same file as
        // the name and type given apart.
        EXPECT_EQ(bundle->pathForResource(QStringLiteral("icon.svg"), QString()), resources + "/icon.svg") << where;
        // Main.strings is only in en.lproj, so a search of the Resources folder alone would miss
        // it.
        EXPECT_EQ(bundle->pathForResource(QStringLiteral("Main"), QStringLiteral("strings")),
            resources + "/en.lproj/Main.strings")
            << where;
        // Another language's folder is not the user's.
        EXPECT_TRUE(bundle->pathForResource(QStringLiteral("Other"), QStringLiteral("strings")).isEmpty()) << where;
        EXPECT_TRUE(bundle->pathForResource(QStringLiteral("missing"), QStringLiteral("svg")).isEmpty()) << where;
        // An empty name finds nothing, even though a file of the wanted type, icon.svg, is there.
        EXPECT_TRUE(bundle->pathForResource(QString(), QStringLiteral("svg")).isEmpty()) << where;
    }
}

TEST_F(BundleTest, ExecutablePathNeedsTheDeclaredProgram)
{
    struct Case {
        const char* contents;
        // False takes CFBundleExecutable out of the Info.plist.
        bool declare;
        // True puts a file at MacOS/Sample inside the contents folder.
        bool create;
        // In the table below this is true just where the program is both declared and created.
        bool found;
    };
    const std::vector<Case> cases {
        { "Contents", true, true, true }, { "contents", true, true, true },
        { "Contents", true, false, false }, // declared, not there
        { "Contents", false, true, false }, // there, not declared
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = QStringLiteral("/Applications/Exec%1.app").arg(n++);
        QVariantMap info = infoFor(QStringLiteral("com.example.exec"));
        if (!c.declare)
            info.remove(QStringLiteral("CFBundleExecutable"));
        makeBundle(path, QString::fromLatin1(c.contents), QStringLiteral("Info.plist"), info);
        const QString program
            = path + QLatin1Char('/') + QString::fromLatin1(c.contents) + QStringLiteral("/MacOS/Sample");
        if (c.create) {
            ASSERT_TRUE(PlatformTestUtil::writeFile(program, "#!/bin/sh\n"));
        }
        auto bundle = Bundle::bundleWithPath(path);
        ASSERT_NE(bundle, nullptr);
        // When found, the path keeps the spelling of the contents folder, such as
        // /Applications/Exec1.app/contents/MacOS/Sample for the second row. Otherwise it is empty,
        // not a guess at where the program might be.
        EXPECT_EQ(bundle->executablePath(), c.found ? program : QString()) << path.toStdString();
    }
}

// Compares nameMatches, which gets the raw bytes of an entry, with what Qt says of the decoded
// text. The entries cover wrong lengths, letters that fold to ASCII, broken UTF-8 and an empty
// name.
TEST(BundleFolderNamesTest, AnEntryNamesABundleNameAsAComparisonIgnoringCaseDoes)
{
    // The entry's own bytes against the names' comparison ignoring case,
    // which also folds some letters outside ASCII to ASCII ones.
    const char* entries[] = { "Contents", "contents", "CONTENTS", "Content", "Contentss", "Contents ", "Content\u017f",
        "\u017fontents", "\xef\xbd\x83ontents", "Contents\xff", "\xff", "", "Info.plist", "info.PLIST",
        "\u0130nfo.plist", "\u0131nfo.plist", "Info\u2024plist", "MacOS", "macos", "Resources", "R\u00e9sources",
        "a name much longer than any of the wanted names", "Co\u0308ntents" };
    for (const QLatin1String wanted : { QLatin1String("Contents"), QLatin1String("Info.plist"), QLatin1String("MacOS"),
             QLatin1String("Resources") }) {
        for (const char* entry : entries) {
            SCOPED_TRACE(std::string(entry) + " / " + std::string(wanted.data()));
            EXPECT_EQ(Platform::BundleFolderNames::nameMatches(entry, wanted),
                QString::fromUtf8(entry).compare(wanted, Qt::CaseInsensitive) == 0);
        }
    }
    // These two have fixed answers and so do not lean on Qt's comparison.
    EXPECT_TRUE(Platform::BundleFolderNames::nameMatches("cOnTeNtS", QLatin1String("Contents")));
    EXPECT_FALSE(Platform::BundleFolderNames::nameMatches("Contents2", QLatin1String("Contents")));
}

} // namespace BundleTestsFile
