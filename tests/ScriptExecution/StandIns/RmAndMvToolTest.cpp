#include <gtest/gtest.h>

#include "Platform/Foundation/FileFlags.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <functional>
#include <sys/stat.h>

namespace RmAndMvToolTestFile {

using Platform::FileFlags;
using ScriptTestUtil::run;
using ScriptTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Users/Shared/flagged");
// Another device than kRoot's.
const QString kOtherDevice = QStringLiteral("/Library/flagged");

bool exists(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

void lock(const QString& path)
{
    ASSERT_TRUE(FileFlags::setFlagsAtPath(path, FileFlags::UserImmutable));
}

// Takes everything of one case away, locks included.
void clearAll()
{
    for (const QString& root : { kRoot, kOtherDevice }) {
        FileFlags::setFlagsAtPath(root, 0);
        QDirIterator entries(
            root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (entries.hasNext())
            FileFlags::setFlagsAtPath(entries.next(), 0);
        QDir(root).removeRecursively();
    }
}

struct Case {
    const char* what;
    std::function<void()> setUp;
    QStringList arguments;
    int status;
    QStringList present;
    QStringList absent;
};

void runCases(const QString& program, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearAll();
        c.setUp();
        const auto result = run(program, c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        for (const QString& path : c.present)
            EXPECT_TRUE(exists(path)) << "kept: " << path.toStdString();
        for (const QString& path : c.absent)
            EXPECT_FALSE(exists(path)) << "gone: " << path.toStdString();
    }
    clearAll();
}

void tree()
{
    ASSERT_TRUE(writeFile(kRoot + "/tree/plain", "p"));
    ASSERT_TRUE(writeFile(kRoot + "/tree/inner/other", "o"));
    ASSERT_TRUE(writeFile(kRoot + "/tree/inner/locked", "l"));
    lock(kRoot + "/tree/inner/locked");
}

} // namespace

TEST(RmAndMvTools, RmLeavesWhatTheFlagsKeepAndOtherwiseActsAsTheHostsRm)
{
    const QString t = kRoot + "/tree";
    runCases(QStringLiteral("rm"),
        {
            { "a tree holding a locked file", tree, { "-rf", "--", t }, 1, { t + "/inner/locked", t + "/inner", t },
                { t + "/plain", t + "/inner/other" } },
            { "a locked file", [] { writeFile(kRoot + "/file", "f"), lock(kRoot + "/file"); },
                { "-f", kRoot + "/file" }, 1, { kRoot + "/file" }, {} },
            { "a file in a locked folder", [] { writeFile(kRoot + "/folder/file", "f"), lock(kRoot + "/folder"); },
                { "-f", kRoot + "/folder/file" }, 1, { kRoot + "/folder/file" }, {} },
            { "a link to a locked tree goes as a link",
                [] {
                    tree();
                    QFile::link(kRoot + "/tree", kRoot + "/link");
                },
                { "-rf", kRoot + "/link" }, 0, { t + "/inner/locked", t + "/plain" }, { kRoot + "/link" } },
            { "a tree without locks", [] { writeFile(kRoot + "/tree/a/b", "b"); }, { "-rf", t }, 0, {}, { t } },
            { "something missing, forced", [] {}, { "-f", kRoot + "/missing" }, 0, {}, {} },
            { "something missing", [] {}, { kRoot + "/missing" }, 1, {}, {} },
        });
}

TEST(RmAndMvTools, MvLeavesWhatTheFlagsKeepAndOtherwiseActsAsTheHostsMv)
{
    const QString t = kRoot + "/tree";
    const auto lockedFile = [] {
        writeFile(kRoot + "/file", "f");
        lock(kRoot + "/file");
    };
    runCases(QStringLiteral("mv"),
        {
            { "a locked file", lockedFile, { kRoot + "/file", kRoot + "/moved" }, 1, { kRoot + "/file" },
                { kRoot + "/moved" } },
            { "into a locked folder",
                [] {
                    writeFile(kRoot + "/file", "f");
                    QDir().mkpath(kRoot + "/dest");
                    lock(kRoot + "/dest");
                },
                { "--", kRoot + "/file", kRoot + "/dest" }, 1, { kRoot + "/file" }, { kRoot + "/dest/file" } },
            { "over a locked file",
                [] {
                    writeFile(kRoot + "/folder/file", "new");
                    writeFile(kRoot + "/dest/file", "old");
                    lock(kRoot + "/dest/file");
                },
                { "-f", "-t", kRoot + "/dest", kRoot + "/folder/file" }, 1,
                { kRoot + "/folder/file", kRoot + "/dest/file" }, {} },
            { "a folder holding a locked file, on its device", tree, { t, kRoot + "/moved" }, 0,
                { kRoot + "/moved/inner/locked", kRoot + "/moved/plain" }, { t } },
            { "a folder holding a locked file, to another device",
                [] {
                    tree();
                    QDir().mkpath(kOtherDevice);
                },
                { t, kOtherDevice + "/moved" }, 1,
                { t + "/inner/locked", kOtherDevice + "/moved/inner/locked", kOtherDevice + "/moved/plain" },
                { t + "/plain", t + "/inner/other" } },
            { "a plain file", [] { writeFile(kRoot + "/file", "f"); }, { kRoot + "/file", kRoot + "/moved" }, 0,
                { kRoot + "/moved" }, { kRoot + "/file" } },
            { "without clobbering a locked file",
                [] {
                    writeFile(kRoot + "/folder/file", "new");
                    writeFile(kRoot + "/dest/file", "old");
                    lock(kRoot + "/dest/file");
                },
                { "-n", kRoot + "/folder/file", kRoot + "/dest/file" }, 0,
                { kRoot + "/folder/file", kRoot + "/dest/file" }, {} },
        });
}

} // namespace RmAndMvToolTestFile
