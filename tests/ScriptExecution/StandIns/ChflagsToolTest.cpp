/*
 * Runs the chflags program as a child process and reads the result back through FileFlags, so the
 * tool and the library must agree on how flags are stored. The tests cover the names of the user
 * flag, refused arguments, symbolic links, names that look like options, a failing operand among
 * good ones, and the system flag that only root may set. Each test creates the files it works on
 * under one folder. Success is judged by the exit status and the flags together.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/FileFlags.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <unistd.h>

namespace ChflagsToolTestFile {

using Platform::FileFlags;
using ScriptTestUtil::run;
using ScriptTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Users/Shared/chflags");

ScriptTestUtil::Run chflags(const QStringList& arguments)
{
    return run(QStringLiteral("chflags"), arguments);
}

uint32_t flagsOf(const QString& path)
{
    // Flags that cannot be read become a value that none of the tests expects, so a missing file
    // fails the comparison and does not pass for one without flags.
    return FileFlags::flagsAtPath(path).value_or(0xffffffffu);
}

} // namespace

TEST(ChflagsTool, SetsAndClearsTheUserFlagByEveryName)
{
    const QString path = kRoot + "/a.txt";
    ASSERT_TRUE(writeFile(path, "a"));
    struct Case {
        const char* flags;
        uint32_t expected;
    };
    // Setting and clearing alternate on the same file, so each "no" form starts from a set flag
    // and has something to clear.
    const Case cases[] = {
        { "uchg", FileFlags::UserImmutable },
        { "nouchg", 0 },
        { "uchange", FileFlags::UserImmutable },
        { "nouchange", 0 },
        { "uimmutable", FileFlags::UserImmutable },
        { "nouimmutable", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto result = chflags({ QStringLiteral("-h"), QString::fromLatin1(c.flags), path });
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(flagsOf(path), c.expected);
    }
}

TEST(ChflagsTool, RefusesWhatItDoesNotKnow)
{
    const QString path = kRoot + "/a.txt";
    ASSERT_TRUE(writeFile(path, "a"));
    // "uchg,arch" mixes a known name with one the tool refuses. The flags must stay 0, so the list
    // has to be checked as a whole before any of it is applied. The last two calls lack a file, or
    // everything.
    const QList<QStringList> calls = {
        { QStringLiteral("hidden"), path },
        { QStringLiteral("uchg,arch"), path },
        { QStringLiteral("-R"), QStringLiteral("uchg"), path },
        { QStringLiteral("uchg") },
        {},
    };
    for (const QStringList& arguments : calls) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const auto result = chflags(arguments);
        EXPECT_NE(result.status, 0);
        EXPECT_FALSE(result.err.isEmpty());
        EXPECT_EQ(flagsOf(path), 0u);
    }
}

TEST(ChflagsTool, WithDashHActsOnTheLinkNeverItsTarget)
{
    const QString target = kRoot + "/target.txt";
    const QString link = kRoot + "/link";
    ASSERT_TRUE(writeFile(target, "t"));
    // symlink() fails if the link is already there, so this also makes sure the link is new.
    ASSERT_EQ(symlink(target.toUtf8().constData(), link.toUtf8().constData()), 0);

    auto result = chflags({ QStringLiteral("-h"), QStringLiteral("uchg"), link });
    // The link cannot carry the flag, so the tool must fail and name the link, and must not fall
    // back to the target.
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(result.err.contains("link")) << result.err.toStdString();
    EXPECT_EQ(flagsOf(target), 0u);

    // Clearing what a link cannot have succeeds, as scripts clear flags of
    // whatever they are about to remove.
    result = chflags({ QStringLiteral("-h"), QStringLiteral("nouchg"), link });
    EXPECT_EQ(result.status, 0) << result.err.toStdString();

    // Without -h the target is meant, as with the Mac's tool.
    result = chflags({ QStringLiteral("uchg"), link });
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(flagsOf(target), FileFlags::UserImmutable);
}

TEST(ChflagsTool, TakesNamesThatLookLikeOptionsAfterDashDash)
{
    const QString path = kRoot + "/-h";
    ASSERT_TRUE(writeFile(path, "x"));
    // The file is given below as the bare name "-h", which is looked up in the current directory
    // that the child inherits. A full path would not begin with a dash and would prove nothing.
    ASSERT_TRUE(QDir::setCurrent(kRoot));
    // The first "-h" is the option; the one after "--" is the file.
    const auto result
        = chflags({ QStringLiteral("-h"), QStringLiteral("--"), QStringLiteral("uchg"), QStringLiteral("-h") });
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(flagsOf(path), FileFlags::UserImmutable);
}

TEST(ChflagsTool, GoesOnAfterAFailedOperandAndReportsIt)
{
    ASSERT_TRUE(writeFile(kRoot + "/one", "1"));
    ASSERT_TRUE(writeFile(kRoot + "/two", "2"));
    // The missing file stands between two good ones. "/two" shows that the tool went on after the
    // failure, and the status of 1 shows that the later success did not hide it.
    const auto result
        = chflags({ QStringLiteral("-h"), QStringLiteral("uchg"), kRoot + "/one", kRoot + "/missing", kRoot + "/two" });
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("missing")) << result.err.toStdString();
    EXPECT_EQ(flagsOf(kRoot + "/one"), FileFlags::UserImmutable);
    EXPECT_EQ(flagsOf(kRoot + "/two"), FileFlags::UserImmutable);
}

TEST(ChflagsTool, SystemFlagNeedsRoot)
{
    const QString path = kRoot + "/s.txt";
    ASSERT_TRUE(writeFile(path, "s"));
    // Root would be allowed to set the flag, so the refusal is only checked for other users.
    if (geteuid() != 0) {
        const auto refused = chflags({ QStringLiteral("-h"), QStringLiteral("schg"), path });
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains("not permitted")) << refused.err.toStdString();
        EXPECT_EQ(flagsOf(path), 0u);
    }
    // In the user namespace made by unshare the caller counts as root, so the same command on the
    // same file must now succeed.
    const auto granted = run(QStringLiteral("unshare"),
        { QStringLiteral("--map-root-user"), QStringLiteral("chflags"), QStringLiteral("-h"), QStringLiteral("schg"),
            path });
    EXPECT_EQ(granted.status, 0) << granted.err.toStdString();
    EXPECT_EQ(flagsOf(path), FileFlags::SystemImmutable);
}

} // namespace ChflagsToolTestFile
