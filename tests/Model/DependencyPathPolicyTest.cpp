/*
 * Checks the rules that decide whether a path may become a related file that can be removed. A
 * path has to be well-formed and absolute, and it must not be a protected folder or a folder that
 * contains one. The first three tests ask the policy directly with texts, among them a large table
 * and one path damaged at each of its positions. The last test goes through an application's
 * dependency list, to show that the list applies the same rules when an item is added.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"
#include "RelatedFilesTestDoubles.h"

#include <QDir>

namespace DependencyPathPolicyTestFile {

namespace {

// Comes without a trailing slash; callers append parts such as "/Library", and a doubled slash
// would make the path malformed.
QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// Checks malformed, protected and ordinary paths in one table. Many refused folders have an
// accepted neighbour: an entry inside them, or a name that merely begins alike.
TEST(DependencyPathPolicyTest, AcceptsOrRefusesOnTheTable)
{
    // The table mixes fixed entries such as "/Users" and "/Users/Shared" with entries built on the
    // home folder, so home has to lie below /Users for the rows to fit together.
    ASSERT_TRUE(home().startsWith("/Users/"));
    struct Case {
        QString path;
        // True if the path may become an item; false both for malformed text and for a protected
        // folder.
        bool acceptable;
    };
    // The test creates none of these paths, so an accepted row does not depend on the file
    // existing. Dots matter only where a whole name is "." or "..": "...", "..notes" and "x.." are
    // ordinary names. An entry directly below /Volumes is a volume and is refused whatever its
    // name or length, while "/Volumes/Backup/Notes.app" inside it is accepted and "/VolumesX" is
    // just another folder.
    const Case cases[] = {
        // malformed
        { "", false },
        { "Library/Caches/x", false },
        { "~/Library/Caches/x", false },
        { "/Applications//Notes.app", false },
        { "/Applications/Notes.app/", false },
        { "/Applications/./Notes.app", false },
        { "/Applications/../Users", false },
        { "/Applications/Notes.app/..", false },
        { home() + "/Documents" + QChar(0) + ".old", false },
        { home() + "/Library/Caches/com.example.notes" + QChar(0), false },
        { "/.", false },
        { "/..", false },
        { "//", false },
        { "/Applications/Notes.app/.", false },
        { "/Applications/.../..", false },
        { "/Applications/Notes.app//", false },
        { QStringLiteral("/") + QChar(0), false },
        { QChar(0) + QStringLiteral("/Applications/Notes.app"), false },
        // protected folders themselves, also in another case
        { "/", false },
        { "/Applications", false },
        { "/applications", false },
        { "/System", false },
        { "/System/Library", false },
        { home() + "/Library/Keychains", false },
        { home() + "/Library/Mail", false },
        { home() + "/Library/Mobile Documents", false },
        { home() + "/Library/Fonts", false },
        { "/Library/Keychains", false },
        { "/Library/Fonts", false },
        // What an application put into the fonts is its own.
        { home() + "/Library/Fonts/Notes Sans.ttf", true },
        // The Mac's folders of everyone's widgets, plug-ins and reports:
        // an entry in them may be an application's, the folder never.
        { home() + "/Library/Widgets", false },
        { home() + "/Library/Widgets/World Clock.wdgt", true },
        { home() + "/Library/PDF Services", false },
        { "/Library/Audio/Plug-Ins/Components", false },
        { "/Library/Audio/Plug-Ins/Components/Notes Reverb.component", true },
        { home() + "/Library/Application Support/CrashReporter", false },
        { home() + "/Library/Application Support/CrashReporter/Notes_5E0A7C1D.plist", true },
        { home() + "/Library/Caches/com.apple.helpd", false },
        { "/Library", false },
        { "/Users", false },
        { home(), false },
        { home() + "/Library", false },
        { home() + "/Library/Caches", false },
        { home() + "/Library/Application Support", false },
        { home() + "/Library/Preferences", false },
        { home() + "/Library/Containers", false },
        { home() + "/Library/LaunchAgents", false },
        { home() + "/.Trash", false },
        { home() + "/Desktop", false },
        { home() + "/Documents", false },
        { home() + "/Downloads", false },
        { home() + "/Pictures", false },
        { home() + "/Music", false },
        { home() + "/Movies", false },
        { home() + "/Public", false },
        { home() + "/Applications", false },
        { home() + "/Library/Logs/DiagnosticReports", false },
        { home() + "/Library/Preferences/ByHost", false },
        // the home folder's shared tool folders
        { home() + "/.config", false },
        { home() + "/.local", false },
        { home() + "/.local/share", false },
        { home() + "/.cache", false },
        // the system's shared folders too
        { "/Library/Application Support", false },
        { "/Library/Caches", false },
        { "/Library/LaunchDaemons", false },
        { "/library/launchagents", false },
        { "/LIBRARY/audio/PLUG-INS", false },
        // Compared without case as the Mac does, also where a letter outside
        // ASCII folds to one of ASCII (the Kelvin sign, the long s).
        { QString::fromUtf8("/Library/\u212Aeychains"), false },
        { QString::fromUtf8("/Library/Font\u017F"), false },
        { QString::fromUtf8("/Library/Cach\u00E9s"), true },
        // the beginning of a protected folder's name is not that folder
        { "/Library/Audio/Plug", true },
        { "/Library/Application Support/com.apple", true },
        { home() + "/Library/Application", true },
        { "/Library/PrivilegedHelperTools", false },
        { "/Library/Extensions", false },
        { "/Applications/Utilities", false },
        { "/Users/Shared", false },
        // the system's temporary and variable files, and the volumes
        { "/private", false },
        { "/private/etc", false },
        { "/private/tmp", false },
        { "/private/var", false },
        { "/private/var/folders", false },
        { "/tmp", false },
        { "/var", false },
        { "/Volumes", false },
        { "/Volumes/Backup", false },
        { "/volumes/Backup Disk With A Name Longer Than Every Protected Folder Of The List", false },
        // ordinary related files
        { "/Applications/Notes.app", true },
        { "/Library/Application Support/Notes", true },
        { home() + "/Library/Caches/com.example.notes", true },
        { home() + "/Library/Preferences/com.example.notes.plist", true },
        { home() + "/.Trash/Notes.app", true },
        { home() + "/Documents/Notes Export", true },
        { home() + "/Desktop2", true },
        { home() + "/Music/Notes Recordings", true },
        { home() + "/Applications/Notes.app", true },
        { "/Applications.old", true },
        { "/Users/Shared/Notes", true },
        { "/private/var/folders/zz/abc123/T/com.example.notes", true },
        { "/private/tmp/com.example.notes.socket", true },
        { "/Volumes/Backup/Notes.app", true },
        { "/VolumesX", true },
        { "/Library/LaunchDaemons/com.example.notes.helper.plist", true },
        { "/Library/PrivilegedHelperTools/com.example.notes.helper", true },
        { "/Applications/Utilities/Notes Helper.app", true },
        { home() + "/Library/Logs/DiagnosticReports/Notes_2026-12-01.crash", true },
        { "/.hidden", true },
        { home() + "/Library/Caches/..notes", true },
        { home() + "/Library/Caches/.n", true },
        { home() + "/.config/notes", true },
        { home() + "/.local/share/notes", true },
        { home() + "/.notes", true },
        { "/Applications/...", true },
        { "/Applications/.Notes./..x/x..", true },
        { "/a", true },
    };
    // EXPECT lets the loop go on after a failure, so one run reports each wrong row with its path.
    for (const Case& c : cases)
        EXPECT_EQ(DependencyPathPolicy::isAcceptableItemPath(c.path), c.acceptable) << c.path.toStdString();
}

// The path is read several characters at a time: a NUL, a doubled slash
// and a name "." or ".." are found at every place, and every beginning of
// a well-formed path that ends in a name is well-formed.
TEST(DependencyPathPolicyTest, AMalformedPartIsFoundAtEveryPlace)
{
    // The path is 70 characters long and mixes long names with the one-letter "x", so that slashes
    // fall at uneven distances: 0, 6, 14, 22, 42, 60 and 62.
    const QString path = QStringLiteral("/Users/someone/Library/Application Support/com.example.Notes/x/data.db");
    ASSERT_TRUE(DependencyPathPolicy::isWellFormedAbsolutePath(path));
    // Starts at 1 because an insertion at 0 would come before the leading slash and test another
    // rule, that of the absolute path. The last round, at == size, appends to the end.
    for (qsizetype at = 1; at <= path.size(); ++at) {
        SCOPED_TRACE(at);
        // A NUL is refused wherever it stands, also as the last character, so the check has to go
        // by the string's length and not stop at the first NUL.
        QString withNul = path;
        withNul.insert(at, QChar(0));
        EXPECT_FALSE(DependencyPathPolicy::isWellFormedAbsolutePath(withNul));
        // True where the first "at" characters end a complete name: 6 gives "/Users", and 70 gives
        // the whole path. The size is compared first because path.at(70) would be out of range.
        const bool endsInName = at == path.size() || path.at(at) == QLatin1Char('/');
        // "/" alone is well-formed, any other path ending in a slash is not.
        EXPECT_EQ(DependencyPathPolicy::isWellFormedAbsolutePath(path.left(at)),
            at == 1 || path.at(at - 1) != QLatin1Char('/'));
        // Inside a name the inserted parts would not do harm: "/." put at 3 gives "/Us/.ersZ"-like
        // text, whose second name is an ordinary one with a leading dot.
        if (!endsInName)
            continue;
        // At 6 these give "/Users//someone", "/Users/./someone" and "/Users/../someone". At the
        // end of the path they leave a trailing slash or a last name of "." or "..".
        for (const QString& part : { QStringLiteral("/"), QStringLiteral("/."), QStringLiteral("/..") }) {
            QString malformed = path;
            malformed.insert(at, part);
            EXPECT_FALSE(DependencyPathPolicy::isWellFormedAbsolutePath(malformed)) << malformed.toStdString();
        }
        // Three dots are a normal file name, so a check that looked only at the first two would
        // wrongly refuse "/Users/...".
        EXPECT_TRUE(DependencyPathPolicy::isWellFormedAbsolutePath(path.left(at) + QStringLiteral("/...")));
    }
}

TEST(DependencyPathPolicyTest, ParentOfHomeIsProtectedBecauseItHoldsHome)
{
    // QFileInfo::path() cuts off the last name of the text, which turns "/Users/name" into
    // "/Users".
    const QString parent = QFileInfo(home()).path();
    ASSERT_EQ(parent, "/Users");
    EXPECT_TRUE(DependencyPathPolicy::isOrEnclosesProtectedFolder(parent));
    // The direction matters: this path lies inside a protected folder but neither is one nor
    // contains one, so the answer is false.
    EXPECT_FALSE(DependencyPathPolicy::isOrEnclosesProtectedFolder(home() + "/Music/x"));
}

// The refusal has to hold at the point where items enter a group, not just in the policy's own
// functions.
TEST(DependencyPathPolicyTest, AListRefusesProtectedAndMalformedPaths)
{
    using namespace RelatedFilesTest;
    const auto app = TestApp::make("bi:com.example.notes");
    const QString library = home() + "/Library";
    // Creating Caches creates the library folder above it too, so the folders refused below exist
    // on disk.
    makeFolder(library + "/Caches");
    makeFolder(home() + "/Documents");
    const QString fine = library + "/Caches/com.example.notes";
    writeFile(fine);
    // FileItem resolves the path it is given; a found file whose file item
    // names a protected folder must not become an item in any group.
    const QString refused[] = { library, library + "/Caches", home() + "/Documents", home() };
    for (const QString& path : refused) {
        const auto item = itemAt(path, 8);
        // The item itself must be made; otherwise the refusal below could come from a missing item
        // and would say nothing about the path.
        ASSERT_TRUE(item) << path.toStdString();
        EXPECT_FALSE(app->list()->addDependencyItem(item, QStringLiteral("Caches"))) << path.toStdString();
    }
    // A refused item must not leave an empty Caches group behind, so the groups are counted as
    // well as the items.
    EXPECT_EQ(app->list()->getCountOfGroups(), 0);
    EXPECT_EQ(app->list()->getTotalCountOfDependencies(), 0);
    // The same list and group name take an ordinary file, which shows that the refusals above were
    // due to the paths.
    EXPECT_TRUE(app->list()->addDependencyItem(itemAt(fine, 8), QStringLiteral("Caches")));
    EXPECT_EQ(app->list()->getTotalCountOfDependencies(), 1);
}

} // namespace

} // namespace DependencyPathPolicyTestFile
