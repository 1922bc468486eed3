/*
 * Checks small helpers for strings, file sizes, bundles, file dates and errors, mostly through
 * tables whose rows are named by SCOPED_TRACE when one fails. Bundle tests go through makeBundle,
 * which writes real folders at absolute paths, and the date tests use real files below
 * /Users/Shared, so they need a root where such paths may be written. Several helpers answer with
 * a null string for "nothing found", and the tests tell that apart from an empty one where it
 * matters.
 */
#include "Core/NSBundleApplicationBundle.h"
#include "Core/NSBundleIcon.h"
#include "Core/NSBundleInfo.h"
#include "Core/NSDateExtra.h"
#include "Core/NSErrorExtra.h"
#include "Core/NSStringExtra.h"
#include "Core/NSStringFileSize.h"
#include "Core/NSStringParentFolder.h"
#include "Core/NSURLLastAccessDate.h"
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Spotlight/LastUsedDate.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace PlatformExtensionsTestFile {

namespace {

Platform::FileManager& fileManager()
{
    return Platform::FileManager::defaultManager();
}

// A bundle folder with the given Info dictionary and empty resource files.
std::shared_ptr<Platform::Bundle> makeBundle(
    const QString& path, const QVariantMap& info, const QStringList& resources = {})
{
    const QString contents = path + "/Contents";
    // EXPECT is used because the ASSERT macros need a function that returns void. A failed step is
    // therefore recorded but does not stop the work, and callers that use the bundle check the
    // pointer first.
    EXPECT_TRUE(fileManager().createDirectoryAtPath(contents + "/Resources", true));
    EXPECT_TRUE(Platform::PropertyList::writeFile(contents + "/Info.plist", info, Platform::PropertyList::Format::Xml));
    for (const QString& name : resources) {
        // Opening for writing is enough to create the empty file; it is closed when the loop body
        // ends.
        QFile file(contents + "/Resources/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Opened last, once the Info dictionary and the resources are on disk, so that the bundle
    // object cannot have looked too early.
    auto bundle = Platform::Bundle::bundleWithPath(path);
    EXPECT_NE(bundle, nullptr);
    return bundle;
}

} // namespace

TEST(NSStringParentFolderTest, IsInFolderOnlyStrictlyBelowTheFolder)
{
    struct Case {
        QString path;
        QString folder;
        bool expected;
    };
    // The rows fit a plain text test: the path must begin with the folder plus "/". "/Users/a/"
    // passes for "/Users/a", while the folder "/Users/a/" would need "/Users/a//" and the folder
    // "/" would need "//". An empty folder has to be refused separately, since a lone "/" begins
    // any absolute path. Letter case matters.
    const std::vector<Case> cases = {
        { "/Users/a/Library", "/Users/a", true },
        { "/Users/a/Library/Caches", "/Users/a", true },
        { "/Users/ab", "/Users/a", false },
        { "/Users/a", "/Users/a", false },
        { "/Users/a/", "/Users/a", true },
        { "/Users/a/Library", "/Users/a/", false },
        { "/Users", "/", false },
        { "/Users/a", "", false },
        { "/users/a/Library", "/Users/a", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + " in " + c.folder).toStdString());
        EXPECT_EQ(NSStringParentFolder::isInFolder(c.path, c.folder), c.expected);
    }
}

TEST(NSStringParentFolderTest, ParentBundlePathNamesTheEnclosingBundle)
{
    makeBundle("/Applications/Notes.app", { { "CFBundleIdentifier", "com.example.notes" } });
    // x.png was not created, so the answer depends on the enclosing bundle and not on the inner
    // file being there.
    EXPECT_EQ(NSStringParentFolder::parentBundlePath("/Applications/Notes.app/Contents/Resources/x.png"),
        "/Applications/Notes.app");
    EXPECT_TRUE(NSStringParentFolder::parentBundlePath("/Users/Shared/file.txt").isNull());
}

TEST(NSStringExtraTest, CaseInsensitiveSuffix)
{
    struct Case {
        QString string;
        QString suffix;
        bool expected;
    };
    // A null or empty suffix answers false, unlike QString::endsWith, which accepts an empty one.
    // "app" fails because the dot belongs to the suffix.
    const std::vector<Case> cases = {
        { "Notes.APP", ".app", true },
        { "Notes.app", ".App", true },
        { "app", ".app", false },
        { "Notes.app", QString(), false },
        { "Notes.app", "", false },
        { "", ".app", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.string + " / " + c.suffix).toStdString());
        EXPECT_EQ(NSStringExtra::hasCaseInsensitiveSuffix(c.string, c.suffix), c.expected);
    }
}

TEST(NSStringExtraTest, StartsWithCaseInsensitiveAnswersAsQtComparesLetters)
{
    struct Case {
        QString string;
        const char* text;
        bool expected;
    };
    // Letters match by case folding, not by likeness: the Kelvin sign folds to "k" and is
    // accepted, while an accented i is not an "i". An empty text matches, in contrast to the
    // suffix helper above. The bytes of the text are read as Latin-1, so 0xC9 is a capital E with
    // an acute accent.
    const std::vector<Case> cases = {
        { ".FRAMEWORK/Versions/A", ".framework/", true },
        { ".framework", ".framework/", false }, // shorter than the text
        { ".Plugin/Contents", ".plugin/", true }, { ".plugi/n/", ".plugin/", false }, { "Notes", "notes", true },
        { "xNotes", "notes", false }, // only at the start
        { QString::fromUtf8(".framewor\u212A/"), ".framework/", true }, // the Kelvin sign folds to "k"
        { QString::fromUtf8(".plug\u00EDn/"), ".plugin/", false }, { "", ".plugin/", false },
        { QString(), ".plugin/", false }, { "anything", "", true },
        { QString::fromLatin1("caf\xe9s"), "CAF\xc9", true }, // a text that is no ASCII goes to Qt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.string + " / " + QString::fromLatin1(c.text)).toStdString());
        EXPECT_EQ(NSStringExtra::startsWithCaseInsensitive(c.string, QLatin1String(c.text)), c.expected);
        // Puts the same row to Qt itself, so the table cannot demand something that Qt answers
        // differently.
        EXPECT_EQ(c.string.startsWith(QLatin1String(c.text), Qt::CaseInsensitive), c.expected);
    }
}

TEST(NSStringExtraTest, ReplacesOnlyTheFirstLiteralOccurrence)
{
    struct Case {
        QString string;
        QString target;
        QString replacement;
        QString expected;
    };
    // The target is literal and case-sensitive: ".*" removes just those two characters from
    // "a.*b", and "a" passes over the capital in "A.b.a" to change the last letter. An empty
    // target leaves the string alone instead of matching at its start.
    const std::vector<Case> cases = {
        { "a-b-c", "-", "+", "a+b-c" },
        { "a-b-c", "x", "+", "a-b-c" },
        { "A.b.a", "a", "z", "A.b.z" },
        { "a.*b", ".*", "", "ab" },
        { "abc", "", "+", "abc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.string.toStdString());
        EXPECT_EQ(
            NSStringExtra::stringByReplacingFirstOccuranceOfString(c.string, c.target, c.replacement), c.expected);
    }
}

TEST(NSStringExtraTest, AsStringAcceptsOnlyStrings)
{
    EXPECT_EQ(NSStringExtra::asString(QString("x")), "x");
    // QVariant could turn 5 into "5", and a list of one string into that string, so the helper has
    // to go by the stored type and not by whether a conversion exists.
    EXPECT_TRUE(NSStringExtra::asString(QVariant(5)).isNull());
    EXPECT_TRUE(NSStringExtra::asString(QVariant()).isNull());
    EXPECT_TRUE(NSStringExtra::asString(QVariant(QStringList { "x" })).isNull());
}

TEST(NSStringFileSizeTest, UsesDecimalFileUnits)
{
    // A thousand bytes make a KB here; with units of 1024 this size would not reach one. In the
    // same way 1500000 / 1000000 gives 1.5 MB.
    EXPECT_EQ(NSStringFileSize::convertToStringFromFileSize(1000), "1 KB");
    EXPECT_EQ(NSStringFileSize::convertToStringFromFileSize(1500000), "1.5 MB");
}

TEST(NSBundleInfoTest, VersionTexts)
{
    struct Case {
        const char* what;
        QVariantMap info;
        QString releaseWithBuild;
        QString nameWithVersion;
    };
    // The build appears in brackets only when it differs from the release. Without a release that
    // is a string the build is dropped too, leaving just the name, as the number 4 shows. Without
    // a name the second text is null even though the version is known.
    const std::vector<Case> cases = {
        { "release and build",
            { { "CFBundleName", "Notes" }, { "CFBundleShortVersionString", "4.2" }, { "CFBundleVersion", "1234" } },
            "4.2 (1234)", "Notes v4.2 (1234)" },
        { "build equals release",
            { { "CFBundleName", "Notes" }, { "CFBundleShortVersionString", "4.2" }, { "CFBundleVersion", "4.2" } },
            "4.2", "Notes v4.2" },
        { "release only", { { "CFBundleName", "Notes" }, { "CFBundleShortVersionString", "4.2" } }, "4.2",
            "Notes v4.2" },
        { "build only", { { "CFBundleName", "Notes" }, { "CFBundleVersion", "1234" } }, QString(), "Notes" },
        { "release not a string",
            { { "CFBundleName", "Notes" }, { "CFBundleShortVersionString", 4 }, { "CFBundleVersion", "1234" } },
            QString(), "Notes" },
        { "no name", { { "CFBundleShortVersionString", "4.2" }, { "CFBundleVersion", "1234" } }, "4.2 (1234)",
            QString() },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a path of its own, so the Info dictionary of one row cannot answer for the
        // next.
        const auto bundle = makeBundle(QString("/Applications/Version%1.app").arg(index++), c.info);
        ASSERT_NE(bundle, nullptr);
        const QString releaseWithBuild = NSBundleInfo::appReleaseVersionWithBuildNumber(*bundle);
        EXPECT_EQ(releaseWithBuild, c.releaseWithBuild);
        // Qt treats a null and an empty string as equal, so the comparison above would let "" pass
        // for null; this line tells them apart.
        EXPECT_EQ(releaseWithBuild.isNull(), c.releaseWithBuild.isNull());
        const QString nameWithVersion = NSBundleInfo::appNameWithReleaseAndBuildNumber(*bundle);
        EXPECT_EQ(nameWithVersion, c.nameWithVersion);
        EXPECT_EQ(nameWithVersion.isNull(), c.nameWithVersion.isNull());
    }
}

TEST(NSBundleInfoTest, PropertiesByName)
{
    const auto bundle
        = makeBundle("/Applications/Props.app", { { "CFBundleName", "Props" }, { "LSMinimumSystemVersion", 10 } });
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(NSBundleInfo::appName(*bundle), "Props");
    EXPECT_EQ(NSBundleInfo::bundlePropertyWithName(*bundle, "LSMinimumSystemVersion").toInt(), 10);
    // The same property is readable as a plain value but is no string, so the string getter gives
    // null instead of "10".
    EXPECT_TRUE(NSBundleInfo::bundleStringPropertyWithName(*bundle, "LSMinimumSystemVersion").isNull());
    // An empty property name is answered like an absent one, with an invalid value.
    EXPECT_FALSE(NSBundleInfo::bundlePropertyWithName(*bundle, QString()).isValid());
    EXPECT_FALSE(NSBundleInfo::bundlePropertyWithName(*bundle, "Missing").isValid());
}

TEST(NSBundleIconTest, PreferencesPaneIconPath)
{
    struct Case {
        const char* what;
        QVariantMap info;
        QStringList resources;
        QString expected; // a resource name, or null for none
    };
    // The pane icon is tried first and only under its exact name; if that file is absent, the
    // bundle icon is tried. The bundle icon is looked up exactly, then with ".icns" added, but
    // only if its name has no extension. So "Icon" finds Icon.icns, while "Icon.png" and "My.Icon"
    // find nothing. A dot at the very start does not begin an extension, so ".Icon" finds
    // ".Icon.icns".
    const std::vector<Case> cases = {
        { "bundle icon completed with icns", { { "CFBundleIconFile", "Icon" } }, { "Icon.icns" }, "Icon.icns" },
        { "exact name first", { { "CFBundleIconFile", "Icon" } }, { "Icon", "Icon.icns" }, "Icon" },
        { "pane icon never completed", { { "NSPrefPaneIconFile", "Icon" } }, { "Icon.icns" }, QString() },
        { "pane icon wins", { { "NSPrefPaneIconFile", "Pane.tiff" }, { "CFBundleIconFile", "Icon" } },
            { "Pane.tiff", "Icon.icns" }, "Pane.tiff" },
        { "missing pane icon falls back",
            { { "NSPrefPaneIconFile", "Missing.tiff" }, { "CFBundleIconFile", "Icon.icns" } }, { "Icon.icns" },
            "Icon.icns" },
        { "own extension not replaced", { { "CFBundleIconFile", "Icon.png" } }, { "Icon.icns" }, QString() },
        { "empty name", { { "CFBundleIconFile", "" } }, { "Icon.icns" }, QString() },
        { "name not a string", { { "CFBundleIconFile", 3 } }, { "3.icns" }, QString() },
        { "a dot starts an extension", { { "CFBundleIconFile", "My.Icon" } }, { "My.Icon.icns" }, QString() },
        { "leading dot starts none", { { "CFBundleIconFile", ".Icon" } }, { ".Icon.icns" }, ".Icon.icns" },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QString("/Library/PreferencePanes/Pane%1.prefPane").arg(index++);
        const auto bundle = makeBundle(path, c.info, c.resources);
        ASSERT_NE(bundle, nullptr);
        const QString found = NSBundleIcon::preferencesPaneIconPath(*bundle);
        // Rows without an icon are checked apart, because adding a null name to the path would
        // give the Resources folder itself as the expected answer.
        if (c.expected.isNull())
            EXPECT_TRUE(found.isNull()) << found.toStdString();
        else
            EXPECT_EQ(found.toStdString(), (path + "/Contents/Resources/" + c.expected).toStdString());
    }
}

TEST(NSBundleIconTest, DanglingLinkCountsAsAResource)
{
    const QString path = "/Library/PreferencePanes/Linked.prefPane";
    const auto bundle = makeBundle(path, { { "CFBundleIconFile", "Icon" } });
    ASSERT_NE(bundle, nullptr);
    const QString link = path + "/Contents/Resources/Icon.icns";
    // The link's target does not exist. A check that follows links would report the icon as
    // absent, so the lookup has to be content with the link itself.
    ASSERT_TRUE(fileManager().createSymbolicLinkAtPath(link, "/nowhere/Icon.icns"));
    EXPECT_EQ(NSBundleIcon::preferencesPaneIconPath(*bundle), link);
}

TEST(NSBundleApplicationBundleTest, OnlyBundlesWithAnInfoDictionary)
{
    makeBundle("/Applications/Real.app", { { "CFBundleIdentifier", "com.example.real" } });
    makeBundle("/Applications/EmptyInfo.app", {});
    ASSERT_TRUE(fileManager().createDirectoryAtPath("/Applications/NoInfo.app/Contents", true));

    const auto real = NSBundleApplicationBundle::applicationBundleAtPath("/Applications/Real.app");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->bundleIdentifier(), "com.example.real");
    // This folder has an Info.plist, but with no keys in it. makeBundle still expects
    // Platform::Bundle to open it, so refusing it is a rule of the helper, which treats an empty
    // dictionary like a missing one.
    EXPECT_EQ(NSBundleApplicationBundle::applicationBundleAtPath("/Applications/EmptyInfo.app"), nullptr);
    EXPECT_EQ(NSBundleApplicationBundle::applicationBundleAtPath("/Applications/NoInfo.app"), nullptr);
    EXPECT_EQ(NSBundleApplicationBundle::applicationBundleAtPath("/Applications/Missing.app"), nullptr);
}

TEST(NSURLLastAccessDateTest, DatesOfFileURLsOnly)
{
    const QString path = "/Users/Shared/dated.txt";
    ASSERT_TRUE(fileManager().createDirectoryAtPath("/Users/Shared", true));
    {
        // The inner block closes the file before its dates are read.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QDateTime changed = fileManager().resourceValues(path).attributeModificationDate;
    ASSERT_TRUE(changed.isValid());

    // No use has been recorded for this new file, so the attribute modification date is expected
    // in place of one.
    EXPECT_EQ(NSURLLastAccessDate::filesLastAccessDate(QUrl::fromLocalFile(path)), changed);
    EXPECT_TRUE(NSURLLastAccessDate::filesCreationDate(QUrl::fromLocalFile(path)).isValid());

    // It ends in the same file name as the local one, so the scheme alone has to rule it out. Such
    // URLs and missing files give an invalid date, not a made-up one.
    const QUrl remote("https://example.com/dated.txt");
    EXPECT_FALSE(NSURLLastAccessDate::filesLastAccessDate(remote).isValid());
    EXPECT_FALSE(NSURLLastAccessDate::filesCreationDate(remote).isValid());
    const QUrl missing = QUrl::fromLocalFile("/Users/Shared/missing.txt");
    EXPECT_FALSE(NSURLLastAccessDate::filesLastAccessDate(missing).isValid());
    EXPECT_FALSE(NSURLLastAccessDate::filesCreationDate(missing).isValid());
}

TEST(NSURLLastAccessDateTest, AUseRecordedAfterTheDatesWereReadIsSeen)
{
    const QString path = "/Users/Shared/used.txt";
    ASSERT_TRUE(fileManager().createDirectoryAtPath("/Users/Shared", true));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // At rest, as most files a scan finds are: what was read of it is kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    const QDateTime changed = fileManager().resourceValues(path).attributeModificationDate;
    // Looks twice so that the second answer may come from what the first one kept; both must
    // agree.
    for (int look = 0; look < 2; ++look)
        EXPECT_EQ(NSURLLastAccessDate::filesDatesAtPath(path).lastAccess, changed) << look;

    // Three days back is earlier than the file's own change, so the check below shows that a
    // recorded use wins even when it is the older date. Taking the later of the two would fail.
    // Equality here goes down to the millisecond, so recording must not round the time.
    const QDateTime used = QDateTime::currentDateTimeUtc().addDays(-3);
    ASSERT_TRUE(Platform::LastUsedDate::record(path, used));
    EXPECT_EQ(NSURLLastAccessDate::filesDatesAtPath(path).lastAccess, used);

    // Another file in its place, with no use recorded.
    ASSERT_TRUE(QFile::remove(path));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The path is the same but the file is new. An answer remembered by path alone would still
    // give the use recorded for the removed file.
    EXPECT_EQ(NSURLLastAccessDate::filesDatesAtPath(path).lastAccess,
        fileManager().resourceValues(path).attributeModificationDate);
}

TEST(NSDateExtraTest, EpochIsTheUnknownDate)
{
    // Moment zero gives an empty text, and one second later already gives a real date, so only the
    // exact epoch counts as unknown.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    EXPECT_EQ(NSDateExtra::localizedShortStringDate(epoch), "");
    const QString oneSecondLater = NSDateExtra::localizedShortStringDate(epoch.addSecs(1));
    EXPECT_FALSE(oneSecondLater.isEmpty());

    // The date alone: two moments of one day read the same.
    const QDateTime morning(QDate(2024, 3, 14), QTime(9, 0), Qt::LocalTime);
    // Both moments are in local time, so they fall on one calendar day in whatever zone the test
    // runs. Given in UTC, a zone shift could put the evening on the next day.
    const QDateTime evening(QDate(2024, 3, 14), QTime(21, 30), Qt::LocalTime);
    EXPECT_EQ(NSDateExtra::localizedShortStringDate(morning), NSDateExtra::localizedShortStringDate(evening));
    // The layout depends on the locale, so only the year is looked for, and it has to appear with
    // four digits.
    EXPECT_TRUE(NSDateExtra::localizedShortStringDate(morning).contains("2024"));
}

TEST(NSErrorExtraTest, SudoersError)
{
    const Platform::Error error = NSErrorExtra::sudoersFileHasWrongPermissions();
    EXPECT_EQ(error.domain(), "com.oruvex.error");
    EXPECT_EQ(error.code(), 15001);
    EXPECT_EQ(error.userInfo().size(), 1);
    // Compares with the alert's own message instead of a copied text, so rewording the alert does
    // not break the test. The next line still asks that the quoted path be part of it.
    EXPECT_EQ(error.localizedDescription(), RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message());
    EXPECT_TRUE(error.localizedDescription().contains("\"/etc/sudoers\""));

    struct Case {
        QString domain;
        qint64 code;
        bool expected;
    };
    // Domain and code must both match: the right code in another domain is refused, and so is
    // 15002 in the right domain.
    const std::vector<Case> cases = {
        { "com.oruvex.error", 15001, true },
        { "NSPOSIXErrorDomain", 15001, false },
        { "com.oruvex.error", 15002, false },
        { "", 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        // These errors carry only a domain and a code, so recognition must not depend on the user
        // info or the description.
        EXPECT_EQ(NSErrorExtra::isSudoersFileHasWrongPermissionsError(Platform::Error(c.domain, c.code)), c.expected);
    }
    EXPECT_TRUE(NSErrorExtra::isSudoersFileHasWrongPermissionsError(error));
}

} // namespace PlatformExtensionsTestFile
