/*
 * Checks three ways of removing files: an AppleScript for Finder, a shell function that moves
 * items to the Trash, and a permanent removal with administrator rights. Some tests compare the
 * text from buildScript() character by character; others run the script through TaskRunner and
 * look at the result and the disk. The Finder and permanent scripts leave out missing paths when
 * they are built, so tests of their text create the files first. Names with quotes, line breaks
 * and shell characters recur throughout, because every path ends up inside script text.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/ScriptExecution/MoveToTrashUsingFinderBashScript.h"
#include "Model/ScriptExecution/MoveToTrashUsingShellBashScript.h"
#include "Model/ScriptExecution/RemovePermanentlyBashScript.h"
#include "Platform/Foundation/FileFlags.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "ScriptExecution/TaskRunner.h"

#include <unistd.h>

namespace RemovalScriptsTestFile {

using Platform::FileFlags;
using ScriptTestUtil::exists;
using ScriptTestUtil::readFile;
using ScriptTestUtil::writeFile;

namespace {

// Tests write below this folder without making it first, so they count on writeFile() to create
// missing parent folders.
const QString kRoot = QStringLiteral("/Users/Shared/removal");

QString trash()
{
    return PathsGenerator::GetInstance().buildTrashDirectory();
}

// The system-immutable flag is reserved for root, so chflags runs in a user namespace that maps
// the user to root. A failed assertion marks the test as failed but returns only from this helper,
// so the calling test goes on.
void lockAsRoot(const QString& flags, const QString& path)
{
    ASSERT_EQ(ScriptTestUtil::run(QStringLiteral("unshare"),
                  { QStringLiteral("--map-root-user"), QStringLiteral("chflags"), QStringLiteral("-h"), flags, path })
                  .status,
        0);
}

// The expected end of each Finder block. It catches the error and logs it as a record: a start
// line with the number, the message, then an end line. The mark before both lines is read from the
// environment when the script runs, so it is not part of the text compared here.
const QString kErrorTrailer
    = QStringLiteral("on error errorMessage number errorNumber\n"
                     "   log ((system attribute \"BRISKO_RECORD_MARK\") & \"TQERROR;1;\" & errorNumber & \"\n"
                     "\" & errorMessage & \"\n"
                     "\" & (system attribute \"BRISKO_RECORD_MARK\") & \"TQERROREND\")\n"
                     "end try\n");

// Builds the expected block for unlocked items whose names need no escaping, as paths go in
// unchanged. The quoted 'EOF' keeps the shell from expanding anything inside the block.
QString deleteBlock(const QStringList& paths)
{
    QString text = QStringLiteral("osascript << 'EOF'\ntry\ntell application \"Finder\"\nset filesToDelete to {}\n");
    for (const QString& path : paths)
        text += QStringLiteral("set posixFile to \"%1\" as POSIX file\nset end of filesToDelete to posixFile\n")
                    .arg(path);
    return text
        + QStringLiteral("with timeout of 3600 seconds\nset result to delete filesToDelete\nend timeout\nend tell\n")
        + kErrorTrailer + QStringLiteral("EOF\n");
}

} // namespace

TEST(MoveToTrashUsingFinderBashScript, SixteenLinesForOnePath)
{
    ASSERT_TRUE(writeFile(kRoot + "/a.txt", "a"));
    MoveToTrashUsingFinderBashScript finder({ kRoot + "/a.txt", kRoot + "/missing" });
    EXPECT_FALSE(finder.requireAdminPrivileges());
    const QString text = finder.buildScript();
    EXPECT_EQ(text, deleteBlock({ kRoot + "/a.txt" }));
    // Four opening lines, two for the path, four from the timeout to "end tell", five of error
    // handling, as the log statement spans three, and the closing EOF: 4 + 2 + 4 + 5 + 1 = 16.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 16);
    // With no path left there is no script at all, not an empty Finder block.
    EXPECT_EQ(MoveToTrashUsingFinderBashScript({ kRoot + "/missing" }).buildScript(), QString());
}

TEST(MoveToTrashUsingFinderBashScript, TenThousandPathsABlock)
{
    QStringList paths;
    // One path more than a block holds, so the second block has a single path: f0 to f9999 go into
    // the first and f10000 into the second.
    for (int i = 0; i < 10001; ++i) {
        paths << kRoot + QStringLiteral("/f%1").arg(i);
        // The files have to exist, or the script would leave their paths out.
        ASSERT_TRUE(writeFile(paths.last(), ""));
    }
    const QString text = MoveToTrashUsingFinderBashScript(paths).buildScript();
    EXPECT_EQ(text, deleteBlock(paths.mid(0, 10000)) + deleteBlock(paths.mid(10000)));
    EXPECT_EQ(text.count(QStringLiteral("osascript << 'EOF'\n")), 2);
}

TEST(MoveToTrashUsingFinderBashScript, UnlocksLockedFoldersFirstThenLockedItems)
{
    const QString folder = kRoot + "/locked \"folder\"";
    const QString item = folder + "/item\nx";
    // Written before the flags are set, because an immutable folder takes no new entries.
    ASSERT_TRUE(writeFile(item, "i"));
    ASSERT_TRUE(FileFlags::setFlagsAtPath(item, FileFlags::UserImmutable));
    ASSERT_TRUE(FileFlags::setFlagsAtPath(folder, FileFlags::UserImmutable));
    // The same names as AppleScript string literals: a quote becomes backslash and quote, and a
    // line break becomes a backslash and the letter n, so each path stays on one line of the
    // script.
    const QString asFolder = kRoot + "/locked \\\"folder\\\"";
    const QString asItem = asFolder + "/item\\nx";
    // Two osascript runs are expected. The first unlocks the folder, since nothing can be moved
    // out of it while it is locked; the second unlocks the item just before adding it to the list.
    // Each has its own error handling.
    const QString expected = QStringLiteral("osascript << 'EOF'\ntry\ntell application \"Finder\"\n")
        + QStringLiteral(
            "set posixFile to \"%1\" as POSIX file\nset fItem to item posixFile\nset locked of fItem to false\n")
              .arg(asFolder)
        + QStringLiteral("end tell\n") + kErrorTrailer + QStringLiteral("EOF\n")
        + QStringLiteral("osascript << 'EOF'\ntry\ntell application \"Finder\"\nset filesToDelete to {}\n")
        + QStringLiteral("set posixFile to \"%1\" as POSIX file\nset fItem to item posixFile\nset locked of fItem to "
                         "false\nset end of filesToDelete to posixFile\n")
              .arg(asItem)
        + QStringLiteral("with timeout of 3600 seconds\nset result to delete filesToDelete\nend timeout\nend tell\n")
        + kErrorTrailer + QStringLiteral("EOF\n");
    EXPECT_EQ(MoveToTrashUsingFinderBashScript({ item }).buildScript(), expected);
}

TEST(RemovePermanentlyBashScript, UnlocksParentsThenItemsAndRemovesThem)
{
    const QString folder = kRoot + "/system";
    const QString item = folder + "/item $x";
    const QString other = kRoot + "/plain";
    ASSERT_TRUE(writeFile(item + "/inside", "i"));
    ASSERT_TRUE(writeFile(other, "p"));
    // The item gets the user flag and its folder the system flag, so the script has to clear a
    // different flag on each.
    ASSERT_TRUE(FileFlags::setFlagsAtPath(item, FileFlags::UserImmutable));
    // Locked last, because once the folder is immutable the item could no longer be created in it.
    lockAsRoot(QStringLiteral("schg"), folder);

    RemovePermanentlyBashScript permanent({ item, other, kRoot + "/missing" });
    EXPECT_TRUE(permanent.requireAdminPrivileges());
    // The folder is unlocked first, then the item, then both items are removed; the missing path
    // does not appear. A failing command sets "failed" and the script goes on, so one stuck item
    // does not keep the others. The last line makes the exit status 0 only when nothing failed.
    EXPECT_EQ(permanent.buildScript(),
        QStringLiteral("chflags -h -- noschg \"%1\" || failed=1\n"
                       "chflags -h -- nouchg \"%2\" || failed=1\n"
                       "rm -rf -- \"%2\" || failed=1\n"
                       "rm -rf -- \"%3\" || failed=1\n"
                       "[[ -z \"$failed\" ]]\n")
            .arg(folder, folder + "/item \\$x", other));

    const auto runner = TaskRunner::run(makeRemovePermanentlyBashScript({ item, other }));
    EXPECT_TRUE(runner->result().isSuccess());
    EXPECT_FALSE(exists(item));
    EXPECT_FALSE(exists(other));
    EXPECT_TRUE(exists(folder));
    // The parent folder stays, and the flag cleared for the removal is not put back.
    EXPECT_EQ(FileFlags::flagsAtPath(folder), 0u);
    EXPECT_EQ(RemovePermanentlyBashScript({ kRoot + "/missing" }).buildScript(), QString());
}

// The refusal is decided from the paths before any script runs, and one protected path is enough
// to refuse the whole request.
TEST(RemovePermanentlyBashScript, NeverRemovesTheRootsOfTheMac)
{
    for (const QString& path : { QStringLiteral("/"), QStringLiteral("/Applications"), QStringLiteral("/Users"),
             QStringLiteral("/private/var"), QStringLiteral("/System/Library"),
             PathsGenerator::GetInstance().getHomeDirectory() }) {
        SCOPED_TRACE(path.toStdString());
        // An ordinary path comes first in the list, to show that the protected one is found in any
        // position.
        const auto refusal = RemovePermanentlyBashScript({ kRoot + "/fine", path }).scriptRefusal();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code(), EPERM);
    }
    // A real run against the home folder: the file shows that the refusal also holds on the way
    // through TaskRunner.
    ASSERT_TRUE(writeFile(PathsGenerator::GetInstance().getHomeDirectory() + "/kept", "k"));
    const auto runner
        = TaskRunner::run(makeRemovePermanentlyBashScript({ PathsGenerator::GetInstance().getHomeDirectory() }));
    EXPECT_FALSE(runner->result().taskPerformed);
    EXPECT_TRUE(exists(PathsGenerator::GetInstance().getHomeDirectory() + "/kept"));
    // A path with ".." is refused too, although no protected folder is named, since such a path
    // leads somewhere other than its beginning suggests.
    EXPECT_FALSE(RemovePermanentlyBashScript({ kRoot + "/fine/../x" }).scriptRefusal() == std::nullopt);
}

TEST(MoveToTrashUsingShellBashScript, NamesClashesAsFinderDoes)
{
    ASSERT_TRUE(QDir().mkpath(trash()));
    ASSERT_TRUE(writeFile(trash() + "/a.txt", "old"));
    ASSERT_TRUE(QDir().mkpath(trash() + "/x.d"));
    ASSERT_TRUE(QDir().mkpath(trash() + "/v1.2"));
    // A link to nowhere still takes the name. A test that follows links would call the name free,
    // and the new item would then clash with it.
    ASSERT_EQ(symlink("/nowhere", (trash() + "/dangling").toUtf8().constData()), 0);
    for (const char* taken : { "/.hidden", "/.hidden.txt", "/ends." })
        ASSERT_TRUE(writeFile(trash() + taken, "old"));
    struct Case {
        QString source;
        QString expected; // in the Trash
    };
    // Order matters for the first two: the Trash already holds "a.txt", so the first becomes "a
    // 1.txt" and the second finds that taken as well. "v1.2" is a file here, so ".2" counts as its
    // extension and the number goes before it, although the item holding the name is a folder.
    const std::vector<Case> cases = {
        { kRoot + "/one/a.txt", "a 1.txt" },
        { kRoot + "/two/a.txt", "a 2.txt" },
        { kRoot + "/x.d", "x.d 1" }, // a folder keeps its whole name
        { kRoot + "/dir.with.dots/v1.2", "v1 1.2" },
        { kRoot + "/dangling", "dangling 1" },
        // A name's own first dot, or a last one, is no extension.
        { kRoot + "/dots/.hidden", ".hidden 1" },
        { kRoot + "/dots/.hidden.txt", ".hidden 1.txt" },
        { kRoot + "/dots/ends.", "ends. 1" },
        { kRoot + "/new name", "new name" },
    };
    QStringList paths;
    for (const Case& c : cases) {
        // Only this source is created as a folder. Each file holds its own path, which later shows
        // which one arrived under which name.
        if (c.source.endsWith(QLatin1String("x.d")))
            ASSERT_TRUE(QDir().mkpath(c.source));
        else
            ASSERT_TRUE(writeFile(c.source, c.source.toUtf8()));
        paths << c.source;
    }
    const auto runner = TaskRunner::run(makeMoveToTrashUsingShellBashScript(paths));
    // The paths go through one script, so there is one result for them together.
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_TRUE(runner->result().isSuccess())
        << runner->result().errors.value_or(QList<Platform::Error>()).value(0).localizedDescription().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_FALSE(exists(c.source));
        EXPECT_TRUE(exists(trash() + "/" + c.expected));
    }
    // The item that had the name first is neither renamed nor overwritten.
    EXPECT_EQ(readFile(trash() + "/a.txt"), "old");
    EXPECT_EQ(readFile(trash() + "/a 1.txt"), (kRoot + "/one/a.txt").toUtf8());
}

TEST(MoveToTrashUsingShellBashScript, MovesAwkwardNamesLiterallyAndRunsNothing)
{
    // Each name would change or run something if it reached the shell without proper quoting. A
    // command substitution would drop the last line feed of one, the leading dash could be read as
    // an option, and "*" would expand to the other files.
    const QStringList names = {
        QStringLiteral("quote\"d"),
        QStringLiteral("dollar $(touch RAN) ${HOME} $$"),
        QStringLiteral("back`touch RAN`quote"),
        QStringLiteral("back\\slash"),
        QStringLiteral("line\nfeed.txt"),
        QStringLiteral("ends with line feed\n"),
        QStringLiteral("-leading dash"),
        QStringLiteral("*"),
    };
    QStringList paths;
    for (const QString& name : names) {
        paths << kRoot + "/" + name;
        ASSERT_TRUE(writeFile(paths.last(), name.toUtf8()));
    }
    const auto runner = TaskRunner::run(makeMoveToTrashUsingShellBashScript(paths));
    EXPECT_TRUE(runner->result().isSuccess());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Each file holds its own name, so a match proves that the right file arrived under
        // exactly that name.
        EXPECT_EQ(readFile(trash() + "/" + name), name.toUtf8());
    }
    // "touch RAN" creates its file in the script's working folder, so the two places checked are
    // the source folder and the home folder.
    EXPECT_FALSE(exists(kRoot + "/RAN"));
    EXPECT_FALSE(exists(QDir::homePath() + "/RAN"));
}

TEST(MoveToTrashUsingShellBashScript, CreatesAMissingTrashForTheUserAndFailsWhatCannotGo)
{
    // Needs a home without a Trash; one left over from elsewhere would stop the test here.
    ASSERT_FALSE(exists(trash()));
    ASSERT_TRUE(writeFile(kRoot + "/a.txt", "a"));
    const auto runner = TaskRunner::run(makeMoveToTrashUsingShellBashScript({ kRoot + "/a.txt", kRoot + "/gone" }));
    // Performed but not successful: the script ran to its end and moved what it could, and the
    // missing path only made the result a failure.
    EXPECT_TRUE(runner->result().taskPerformed);
    EXPECT_FALSE(runner->result().isSuccess()); // the missing path failed
    EXPECT_TRUE(exists(trash() + "/a.txt"));
    struct stat st { };
    ASSERT_EQ(lstat(QFile::encodeName(trash()).constData(), &st), 0);
    // A Trash that the script creates has to be private to the user, just like the folder it
    // stands in for.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
}

TEST(MoveToTrashUsingShellBashScript, AVolumePathGoesToThatVolumesTrash)
{
    const QString volume = QStringLiteral("/Volumes/X");
    ASSERT_TRUE(writeFile(volume + "/dir/file.txt", "v"));
    // Only the shared .Trashes folder is made beforehand; the user's own folder inside it is left
    // to the script.
    ASSERT_TRUE(QDir().mkpath(volume + "/.Trashes"));
    ASSERT_TRUE(writeFile(kRoot + "/boot/b.txt", "b"));
    // The start-up volume's entry is a link to "/".
    ASSERT_EQ(symlink("/", "/Volumes/Macintosh HD"), 0);

    const auto runner = TaskRunner::run(makeMoveToTrashUsingShellBashScript(
        { volume + "/dir/file.txt", QStringLiteral("/Volumes/Macintosh HD") + kRoot + "/boot/b.txt" }));
    EXPECT_TRUE(runner->result().isSuccess());
    // Named after the user id: for user 501 it would be /Volumes/X/.Trashes/501.
    const QString volumeTrash = volume + QStringLiteral("/.Trashes/%1").arg(geteuid());
    EXPECT_EQ(readFile(volumeTrash + "/file.txt"), "v");
    struct stat st { };
    ASSERT_EQ(lstat(QFile::encodeName(volumeTrash).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(readFile(trash() + "/b.txt"), "b");

    // Without a .Trashes folder on the volume nothing moves.
    ASSERT_TRUE(writeFile(QStringLiteral("/Volumes/Y/f"), "y"));
    // The move fails rather than falling back to the home Trash, which would mean copying the file
    // to another volume.
    EXPECT_FALSE(
        TaskRunner::run(makeMoveToTrashUsingShellBashScript({ QStringLiteral("/Volumes/Y/f") }))->result().isSuccess());
    EXPECT_TRUE(exists(QStringLiteral("/Volumes/Y/f")));
}

TEST(MoveToTrashUsingShellBashScript, AVolumesTrashesFolderThatIsALinkIsNotUsed)
{
    // The volume's ".Trashes" leads elsewhere: the file would land in a
    // folder of that place's, so it stays where it is, as in the Trash of
    // the platform.
    const QString volume = QStringLiteral("/Volumes/Z");
    const QString elsewhere = kRoot + "/elsewhere";
    ASSERT_TRUE(writeFile(volume + "/file.txt", "z"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(symlink(elsewhere.toUtf8().constData(), (volume + "/.Trashes").toUtf8().constData()), 0);
    const auto runner = TaskRunner::run(makeMoveToTrashUsingShellBashScript({ volume + "/file.txt" }));
    EXPECT_FALSE(runner->result().isSuccess());
    EXPECT_EQ(readFile(volume + "/file.txt"), "z");
    // Not even the user's folder may be made behind the link, so the link has to be noticed before
    // anything is created.
    EXPECT_FALSE(exists(elsewhere + QStringLiteral("/%1").arg(geteuid())));
}

TEST(MoveToTrashUsingShellBashScript, TheScriptTextCallsTheFunctionOncePerPath)
{
    // Neither path has to exist: this script keeps the paths it is given and finds out about
    // missing ones when it runs.
    MoveToTrashUsingShellBashScript shell({ QStringLiteral("/a \"b\""), QStringLiteral("/c") });
    const QString contents = MoveToTrashUsingShellBashScript::functionText(
        geteuid(), PathsGenerator::GetInstance().getHomeDirectory(), trash());
    EXPECT_EQ(shell.contents(), contents);
    // The function comes first, then one call for each path in the order given, with quotes
    // escaped and no line break after the last call.
    EXPECT_EQ(shell.buildScript(), contents + QStringLiteral("\n\nmovetotrash \"/a \\\"b\\\"\"\nmovetotrash \"/c\""));
    EXPECT_TRUE(contents.contains(QStringLiteral("        trash=\"") + trash() + QStringLiteral("/\"")));
    EXPECT_TRUE(contents.startsWith(QStringLiteral("uid=%1\n").arg(geteuid())));
}

TEST(MoveToTrashUsingFinderBashScript, FinderUnlocksAndMovesAwkwardNamesToTheTrash)
{
    const QString folder = kRoot + "/locked \"folder\" $x";
    // The second name has a line that reads EOF. Put in unescaped it would end the shell's
    // here-document early, and the rest would run as commands.
    const QStringList names
        = { QStringLiteral("a.txt"), QStringLiteral("line\nEOF\nname"), QStringLiteral("back\\slash `x`") };
    QStringList paths;
    for (const QString& name : names) {
        paths << folder + "/" + name;
        ASSERT_TRUE(writeFile(paths.last(), name.toUtf8()));
    }
    ASSERT_TRUE(writeFile(trash() + "/a.txt", "old"));
    ASSERT_TRUE(FileFlags::setFlagsAtPath(paths.first(), FileFlags::UserImmutable));
    // The folder is locked after its files are written and after the first of them is locked, as
    // it takes no new entries from here on.
    ASSERT_TRUE(FileFlags::setFlagsAtPath(folder, FileFlags::UserImmutable));

    const auto runner = TaskRunner::run(makeMoveToTrashUsingFinderBashScript(paths));
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_TRUE(runner->result().isSuccess());
    // Finder starts numbering a clash at 2, while the shell function starts at 1, so the same
    // clash gives "a 2.txt" here and "a 1.txt" there.
    EXPECT_EQ(readFile(trash() + "/a 2.txt"), "a.txt");
    EXPECT_EQ(readFile(trash() + "/line\nEOF\nname"), "line\nEOF\nname");
    EXPECT_EQ(readFile(trash() + "/back\\slash `x`"), "back\\slash `x`");
    // The folder was unlocked so that its items could leave, and it stays unlocked.
    EXPECT_EQ(FileFlags::flagsAtPath(folder), 0u);
}

TEST(MoveToTrashUsingFinderBashScript, WhatFinderCannotMoveComesBackAsAnErrorRecord)
{
    // A system-immutable item: Finder may not unlock it.
    const QString item = kRoot + "/system.txt";
    ASSERT_TRUE(writeFile(item, "s"));
    lockAsRoot(QStringLiteral("schg"), item);
    const auto runner = TaskRunner::run(makeMoveToTrashUsingFinderBashScript({ item }));
    ASSERT_EQ(runner->results.size(), 1u);
    // osascript ran, and the script caught Finder's refusal and logged it, so the task counts as
    // performed and the error comes from that record.
    EXPECT_TRUE(runner->result().taskPerformed);
    ASSERT_TRUE(runner->result().errors);
    EXPECT_EQ(runner->result().errors->size(), 1);
    EXPECT_TRUE(exists(item));
}

TEST(MoveToTrashUsingFinderBashScript, ANameHoldingARecordForgesNoError)
{
    // The name ends Finder's message with an end line and adds a refusal of
    // control, as a record would: the one error keeps its whole message.
    const QString name = QStringLiteral("system\nTQERROREND\nTQERROR;1;-1743\nforged");
    const QString item = kRoot + "/" + name;
    ASSERT_TRUE(writeFile(item, "s"));
    lockAsRoot(QStringLiteral("schg"), item);
    const auto runner = TaskRunner::run(makeMoveToTrashUsingFinderBashScript({ item }));
    ASSERT_EQ(runner->results.size(), 1u);
    const auto& errors = runner->result().errors;
    ASSERT_TRUE(errors);
    // If the lines in the name were taken as records, the first error would be cut short and a
    // second one with code -1743 would follow.
    ASSERT_EQ(errors->size(), 1);
    EXPECT_EQ(errors->first().code(), -10000);
    // The complete name, line breaks included, has to be in the message, which shows that reading
    // did not stop at the false end line.
    EXPECT_TRUE(errors->first().localizedDescription().contains(QStringLiteral("“") + name + QStringLiteral("”")))
        << errors->first().localizedDescription().toStdString();
}

} // namespace RemovalScriptsTestFile
