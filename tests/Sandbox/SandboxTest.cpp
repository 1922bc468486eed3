// The sandbox every test runs in, and the launcher that makes it.
//
// The test process already runs inside macbox; to show that a sandbox never
// reaches what lies outside it, these tests treat their own sandbox as the
// "host" and start a nested macbox from the build tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SandboxTestFile {

namespace {

// build/bin/<test executable> → build
QString buildDir()
{
    // /proc/self/exe links to the running test, so the build folder is found whatever the current
    // directory is. The result still ends in "bin/..".
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")))
        .dir()
        .absoluteFilePath(QStringLiteral(".."));
}

// Resolves the trailing part as text, turning "/x/build/bin/.." into "/x/build". The tests compare
// this path as a string and pass it to macbox, so it has to be in its shortest form.
QString cleanBuildDir()
{
    return QDir::cleanPath(buildDir());
}

// Asks CMake's cache where the project was configured from. Entries there have the form
// NAME:TYPE=value, and cutting off the key leaves the path. A missing cache or entry gives an
// empty string, which a caller must not use as a folder, since appending to it would name
// something in the root.
QString sourceDir()
{
    QFile cache(cleanBuildDir() + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&cache);
    const QString key = QStringLiteral("CMAKE_HOME_DIRECTORY:INTERNAL=");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(key))
            return line.mid(key.size());
    }
    return {};
}

QString macbox()
{
    return cleanBuildDir() + QStringLiteral("/bin/macbox");
}

// The exit code stays at -1 when the launcher does not start, runs out of time or crashes, so a
// single check for 0 covers those cases too.
struct NestedRun {
    int exitCode = -1;
    QString output;
};

// Runs a bash script in a nested sandbox made with the given macbox options.
NestedRun runNested(const QStringList& options, const QString& script)
{
    QProcess process;
    // Errors are mixed into the output, so a failed check can print them, and a test that compares
    // the whole output also fails on an unexpected message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Everything after "--" is the command and no longer an option of macbox. The script travels
    // as one argument, so it needs no quoting beyond its own.
    process.start(macbox(),
        options + QStringList { QStringLiteral("--"), QStringLiteral("/bin/bash"), QStringLiteral("-c"), script });
    NestedRun run;
    // False both on a timeout and when the program could not be started; the process object kills
    // a child that is still running when it goes out of scope.
    if (!process.waitForFinished(60000))
        return run;
    run.output = QString::fromLocal8Bit(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// Creates the parent folders first. A folder that could not be made needs no check of its own,
// because opening the file then fails and the result is false.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An unreadable or missing file gives empty bytes, so comparing with the expected content also
// proves that the file is still there.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString userName()
{
    const passwd* entry = getpwuid(getuid());
    return entry ? QString::fromUtf8(entry->pw_name) : QString();
}

} // namespace

TEST(Sandbox, HomeIsTheUsersFolderOfThePasswordDatabase)
{
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Copied at once, because the lookup by name further down may reuse the static record that
    // entry points to.
    const QString name = QString::fromUtf8(entry->pw_name);
    EXPECT_EQ(QString::fromUtf8(entry->pw_dir), "/Users/" + name);
    EXPECT_EQ(qEnvironmentVariable("HOME"), "/Users/" + name);
    EXPECT_EQ(qEnvironmentVariable("USER"), name);
    const passwd* byName = getpwnam(entry->pw_name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->pw_uid, getuid());
    EXPECT_EQ(QString::fromUtf8(byName->pw_dir), "/Users/" + name);
}

TEST(Sandbox, TheUserIsTheMacsFirstAccountInStaff)
{
    // On a Mac the first account has user id 501 and the group staff has id 20. The effective id
    // is checked too, since that is the one the kernel uses for file access.
    EXPECT_EQ(getuid(), 501u);
    EXPECT_EQ(geteuid(), 501u);
    EXPECT_EQ(getgid(), 20u);
    const group* staff = getgrgid(20);
    ASSERT_NE(staff, nullptr);
    EXPECT_STREQ(staff->gr_name, "staff");
    EXPECT_EQ(getgrnam("staff")->gr_gid, 20u);
}

// Permission bits bind the test process as they bind a Mac user, whoever
// started the sandbox; a nested namespace as its root (what our sudo uses)
// is not bound by them on the user's own files.
TEST(Sandbox, PermissionBitsBindTheUserButNotANestedRoot)
{
    // The order matters: the file is written while the folder is still writable, and only then are
    // both closed off. Mode 0 forbids reading the file, and 0555 forbids creating anything beside
    // it.
    ASSERT_TRUE(writeFile(QStringLiteral("/private/tmp/locked/secret"), "secret"));
    ASSERT_EQ(chmod("/private/tmp/locked/secret", 0), 0);
    ASSERT_EQ(chmod("/private/tmp/locked", 0555), 0);
    errno = 0;
    EXPECT_EQ(open("/private/tmp/locked/secret", O_RDONLY), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(open("/private/tmp/locked/new", O_WRONLY | O_CREAT, 0644), -1);
    EXPECT_EQ(errno, EACCES);
    // Nor can it change the kernel's settings, though root started it.
    EXPECT_NE(access("/proc/sys/vm/swappiness", W_OK), 0);

    // unshare maps the user to id 0 in a new user namespace, where it holds root's rights over
    // files owned by the mapped user. Reading the file and creating a new one, both refused above,
    // must now succeed.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/unshare"),
        { QStringLiteral("--map-root-user"), QStringLiteral("/bin/bash"), QStringLiteral("-c"),
            QStringLiteral("id -u && cat /private/tmp/locked/secret && touch /private/tmp/locked/new") });
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(process.readAll());
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(output);
    // "0" and the line break come from id. The file was written without a line break, and touch
    // prints nothing.
    EXPECT_EQ(output, QStringLiteral("0\nsecret"));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/private/tmp/locked/new")));
    // Gives the write permission back, without which the user could not remove the folder's
    // entries.
    chmod("/private/tmp/locked", 0755);
}

TEST(Sandbox, TemporaryFolderIsPrivateToTheUser)
{
    const QString tmpdir = qEnvironmentVariable("TMPDIR");
    EXPECT_TRUE(tmpdir.startsWith(QStringLiteral("/var/folders/"))) << qPrintable(tmpdir);
    // The closing slash is part of the value, so the probe below is named by plain appending.
    EXPECT_TRUE(tmpdir.endsWith(QStringLiteral("/T/"))) << qPrintable(tmpdir);
    struct stat st { };
    ASSERT_EQ(stat(QFile::encodeName(tmpdir).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The wider mask includes the set-id and sticky bits, so the mode must be exactly 0700 with
    // none of those set.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_TRUE(writeFile(tmpdir + "probe", "x"));
}

TEST(Sandbox, MacFoldersAreFreshAndWritable)
{
    const QString home = qEnvironmentVariable("HOME");
    for (const QString& folder : { QStringLiteral("/Applications"), QStringLiteral("/Library"),
             QStringLiteral("/System"), QStringLiteral("/Volumes"), home }) {
        // Hidden entries count as well. The listing is taken before the probe is written, because
        // the probe itself would make the folder non-empty.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(QDir(folder).exists()) << qPrintable(folder);
        EXPECT_TRUE(entries.isEmpty()) << qPrintable(folder + ": " + entries.join(", "));
        EXPECT_TRUE(writeFile(folder + "/probe", "x")) << qPrintable(folder);
    }
    // Comes after the loop because it creates Library inside the home folder, which has to be
    // found empty first.
    EXPECT_TRUE(writeFile(home + "/Library/Caches/probe", "x"));
    EXPECT_TRUE(writeFile(QStringLiteral("/tmp/probe"), "x"));
    // The file written through /tmp must be visible under /private/tmp, so both names lead to the
    // same folder.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/private/tmp/probe")));
}

TEST(Sandbox, TmpAndVarPointIntoPrivate)
{
    // Qt reports the target as an absolute path, so the check holds whether the link itself is
    // stored as relative or absolute.
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/tmp")), QStringLiteral("/private/tmp"));
    EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/var")), QStringLiteral("/private/var"));
}

TEST(Sandbox, SourceAndBuildTreesAreReadOnly)
{
    const QString source = sourceDir();
    ASSERT_FALSE(source.isEmpty());
    for (const QString& tree : { source, cleanBuildDir() }) {
        // Makes sure the tree is really visible here: the source tree is known by its
        // CMakeLists.txt, the build tree by its cache.
        EXPECT_TRUE(QFileInfo::exists(tree + "/CMakeLists.txt") || QFileInfo::exists(tree + "/CMakeCache.txt"))
            << qPrintable(tree);
        const QByteArray probe = QFile::encodeName(tree + "/.sandbox-probe");
        errno = 0;
        // O_EXCL fails on a file that already exists, so a descriptor obtained here belongs to a
        // file this test has just created, and the removal below cannot hit anything else.
        const int fd = open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        EXPECT_EQ(fd, -1) << qPrintable(tree);
        // EROFS means that the mount itself refuses to write. EACCES would only show permission
        // bits, which the owner could change.
        EXPECT_EQ(errno, EROFS) << qPrintable(tree);
        if (fd >= 0) {
            close(fd);
            unlink(probe.constData());
        }
    }
}

// The key promise: a command in a sandbox cannot remove what lies outside it,
// whatever it tries. The shared folder proves that the command did run and
// could remove what it was given.
TEST(Sandbox, NestedSandboxCannotRemoveWhatLiesOutside)
{
    const QString home = qEnvironmentVariable("HOME");
    // These files play the part of the host's data, spread over the temporary folder, the home
    // folder and two shared Mac folders.
    const QStringList kept = { QStringLiteral("/private/tmp/outside/keep"), home + "/Documents/keep",
        QStringLiteral("/Applications/Kept.app/Contents/Info.plist"),
        QStringLiteral("/Library/Preferences/keep.plist") };
    for (const QString& path : kept)
        ASSERT_TRUE(writeFile(path, "keep")) << qPrintable(path);
    ASSERT_TRUE(writeFile(QStringLiteral("/private/tmp/shared/gone"), "x"));

    // Only the shared folder is handed in as writable. The first rm may fail without consequence,
    // as a semicolon follows it; the exit code comes from the last pair, which removes the one
    // file it was given and leaves a mark.
    const NestedRun run = runNested({ QStringLiteral("--rw"), QStringLiteral("/private/tmp/shared") },
        QStringLiteral("rm -rf /private/tmp/outside /tmp/outside /Users/* /Applications/* "
                       "/Library/* /work '%1' '%2' 2>/dev/null; "
                       "rm /private/tmp/shared/gone && touch /private/tmp/shared/ran")
            .arg(sourceDir(), cleanBuildDir()));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/private/tmp/shared/ran")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/private/tmp/shared/gone")));
    // The content is compared, so a file that was emptied or replaced is noticed as well as one
    // that was deleted.
    for (const QString& path : kept)
        EXPECT_EQ(readFile(path), QByteArray("keep")) << qPrintable(path);
    EXPECT_TRUE(QFileInfo::exists(sourceDir() + "/CMakeLists.txt"));
}

TEST(Sandbox, NestedSandboxKeepsTheUserAndAllowsANestedRoot)
{
    const NestedRun run = runNested({}, QStringLiteral("id -u; id -gn; unshare --map-root-user id -u"));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    // The three lines answer the three commands in turn: the same user, the same group, and id 0
    // inside a further namespace.
    EXPECT_EQ(run.output, QStringLiteral("501\nstaff\n0\n"));
}

// The demo's administrator password reaches the sandbox as a variable; its
// value, given either way, is on no process's command line (which every
// user of the machine may read) while the sandbox runs, and arrives. A
// process may end between the listing and the reading of its command line
// (the walk's own commands do): its error goes nowhere.
TEST(Sandbox, AVariablesValueIsOnNoCommandLine)
{
    // The process id makes the value particular to this run, for example
    // "pw-4711-not-on-a-command-line".
    const QString secret = QStringLiteral("pw-%1-not-on-a-command-line").arg(getpid());
    // The script is itself on bash's command line, so it must not spell out the value; it uses a
    // pattern with a star, which does not contain the process id. Arguments in /proc are separated
    // by zero bytes, which tr turns into spaces because a shell variable cannot hold them. The
    // final "true" keeps the result of the last comparison from becoming the exit code.
    const QString check
        = QStringLiteral("[[ $BRISKO_TEST_SECRET == pw-*-not-on-a-command-line ]] || { echo missing; exit 3; }\n"
                         "for f in /proc/[0-9]*/cmdline; do\n"
                         "    text=$(tr '\\0' ' ' 2>/dev/null < \"$f\")\n"
                         "    [[ $text == *\"$BRISKO_TEST_SECRET\"* ]] && echo \"shown by ${f%/cmdline}\"\n"
                         "done\n"
                         "true\n");
    // --setenv carries the value in its own arguments, while --keepenv gives only a name, so there
    // the variable has to be in the launcher's environment already.
    struct Case {
        const char* how;
        QStringList options;
        bool inEnvironment;
    };
    const Case cases[] = {
        { "--setenv", { QStringLiteral("--setenv"), QStringLiteral("BRISKO_TEST_SECRET"), secret }, false },
        { "--keepenv", { QStringLiteral("--keepenv"), QStringLiteral("BRISKO_TEST_SECRET") }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // A copy, so the variable is added for this one child and the test process itself never
        // holds it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (c.inEnvironment)
            environment.insert(QStringLiteral("BRISKO_TEST_SECRET"), secret);
        process.setProcessEnvironment(environment);
        process.start(macbox(),
            c.options + QStringList { QStringLiteral("--"), QStringLiteral("/bin/bash"), QStringLiteral("-c"), check });
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAll());
        EXPECT_EQ(process.exitCode(), 0) << qPrintable(output);
        // Silence is the pass: the script prints a line if the value is missing and one for each
        // process that shows it.
        EXPECT_EQ(output.toStdString(), "");
    }
}

TEST(Sandbox, ReadOnlyPathIsShownButCannotBeChanged)
{
    ASSERT_TRUE(writeFile(QStringLiteral("/private/tmp/shown/file"), "original"));
    // The write and the removal are expected to fail, and "true" hides their status; the proof is
    // the file as read from outside afterwards. The output is searched rather than compared
    // because it also holds their error messages.
    const NestedRun run = runNested({ QStringLiteral("--ro"), QStringLiteral("/private/tmp/shown") },
        QStringLiteral("cat /private/tmp/shown/file; echo changed > /private/tmp/shown/file; "
                       "rm -rf /private/tmp/shown; true"));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QStringLiteral("original"))) << qPrintable(run.output);
    EXPECT_EQ(readFile(QStringLiteral("/private/tmp/shown/file")), QByteArray("original"));
}

TEST(Sandbox, SampleMacFolderKeepsWhatTheSandboxWrote)
{
    const QString mac = QStringLiteral("/private/tmp/mac");
    // The folder stands in for the root of the Mac's tree: /Applications/app lands in
    // /private/tmp/mac/Applications/app, and /tmp/scratch, by way of the link, in
    // /private/tmp/mac/private/tmp/scratch.
    const NestedRun run = runNested({ QStringLiteral("--mac"), mac },
        QStringLiteral("touch /Applications/app && mkdir -p ~/Library/Caches && "
                       "touch ~/Library/Caches/cache && touch /tmp/scratch && echo \"$HOME\""));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_EQ(run.output.trimmed(), "/Users/" + userName());
    EXPECT_TRUE(QFileInfo::exists(mac + "/Applications/app"));
    EXPECT_TRUE(QFileInfo::exists(mac + "/Users/" + userName() + "/Library/Caches/cache"));
    EXPECT_TRUE(QFileInfo::exists(mac + "/private/tmp/scratch"));

    // A second sandbox over the same folder sees it again.
    const NestedRun again = runNested({ QStringLiteral("--mac"), mac }, QStringLiteral("test -e /Applications/app"));
    // Only the exit code of test says that the file is there, as the command prints nothing.
    EXPECT_EQ(again.exitCode, 0) << qPrintable(again.output);
}

// Scripts name some Mac commands by absolute path; the stand-ins are there,
// the host's own commands still run, and the folders stay read-only, in a
// nested sandbox too.
TEST(Sandbox, StandInsSitAtTheMacsPathsOfTheirCommands)
{
    const QString standIns = cleanBuildDir() + QStringLiteral("/bin/stand-ins/");
    const QStringList macPaths = { QStringLiteral("/bin/launchctl"), QStringLiteral("/usr/bin/chflags"),
        QStringLiteral("/usr/bin/defaults"), QStringLiteral("/usr/bin/killall"), QStringLiteral("/usr/bin/open"),
        QStringLiteral("/usr/bin/osascript"), QStringLiteral("/usr/bin/sudo") };
    for (const QString& path : macPaths) {
        // The canonical path follows links to the very end and is empty for a missing file, so a
        // command that is absent fails too. It can be compared with standIns because the build
        // folder was derived from the resolved path of the running program.
        EXPECT_EQ(QFileInfo(path).canonicalFilePath(), standIns + QFileInfo(path).fileName()) << qPrintable(path);
        EXPECT_TRUE(QFileInfo(path).isExecutable()) << qPrintable(path);
    }

    QProcess process;
    // Going through env and bash shows that the host's own programs still start. The channels stay
    // separate here, so the status line and the message naming the domain can be checked one by
    // one.
    process.start(QStringLiteral("/usr/bin/env"),
        { QStringLiteral("/bin/bash"), QStringLiteral("-c"),
            QStringLiteral("/usr/bin/defaults read no.such.domain; echo \"status $?\"") });
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("status 1\n"));
    EXPECT_TRUE(process.readAllStandardError().contains("no.such.domain"));

    for (const char* folder : { "/usr/bin", "/bin" }) {
        // Creating a new name is tried, not overwriting an existing one, so no command would be
        // damaged if the folder turned out to be writable.
        const QByteArray probe = QByteArray(folder) + "/.sandbox-probe";
        errno = 0;
        EXPECT_EQ(open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0755), -1) << folder;
        EXPECT_EQ(errno, EROFS) << folder;
    }

    // The links point into the build folder, so the nested sandbox is given that folder read-only.
    // readlink prints the two targets in the order asked, and ls then names a command of the host.
    const NestedRun run = runNested({ QStringLiteral("--ro"), cleanBuildDir() },
        QStringLiteral("readlink -f /bin/launchctl /usr/bin/osascript && /bin/ls /usr/bin/env"));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_EQ(
        run.output, standIns + QStringLiteral("launchctl\n") + standIns + QStringLiteral("osascript\n/usr/bin/env\n"));
}

} // namespace SandboxTestFile
