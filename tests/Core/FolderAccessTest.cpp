/*
 * Checks answers that depend on the disk: whether hidden files are shown, whether the home folder
 * can be reached and whether full disk access is granted. Most tests first put a file, link,
 * folder or pipe at the path a manager itself reports, then ask that manager. The managers for
 * hidden files and the home folder are shared instances and the files lie under the home
 * directory, so the tests count on a fresh process and home. The order within a test matters: the
 * system version and the files must be in place before the question is put.
 */
#include "Core/DiskAccessRestoreManager.h"
#include "Core/FullDiskAccessManager.h"
#include "Core/HiddensManager.h"
#include "Core/PathsGenerator.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"

#include <gtest/gtest.h>

#include "NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace FolderAccessTestFile {

namespace {

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// Replaces any earlier content and reports false on a failed open or a short write. The result of
// mkpath can be ignored, because a missing folder makes the open fail.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// How Finder's preferences look on disk, and what the rule answers.
struct FinderCase {
    // Also becomes the last part of the generated test name, so it must be unique and hold only
    // letters and digits.
    const char* name;
    std::optional<QVariant> plistRoot; // none: no file at all
    QByteArray rawBytes {}; // used when plistRoot is none and this is set
    bool expected = false;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside FinderCase;
// without it, failures would print the struct as raw bytes.
void PrintTo(const FinderCase& c, std::ostream* os)
{
    *os << c.name;
}

class HiddenFilesRuleTest : public ::testing::TestWithParam<FinderCase> { };

TEST_P(HiddenFilesRuleTest, FollowsFindersPreference)
{
    const FinderCase& c = GetParam();
    const QString path = HiddensManager::sharedManager().getFinderPlistPath();
    EXPECT_EQ(path, home() + QStringLiteral("/Library/Preferences/com.apple.finder.plist"));
    // A plist root takes precedence over raw bytes. With neither, nothing is written, so the
    // "NoFile" case relies on a home that has no such file yet.
    if (c.plistRoot) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(Platform::PropertyList::writeFile(path, *c.plistRoot, Platform::PropertyList::Format::Binary));
    } else if (!c.rawBytes.isEmpty()) {
        ASSERT_TRUE(writeBytes(path, c.rawBytes));
    }
    EXPECT_EQ(HiddensManager::sharedManager().isHiddensVisible(), c.expected);
}

// The second key makes sure the rule picks its own key rather than any true value in the map.
QVariantMap showAll(const QVariant& value)
{
    return { { QStringLiteral("AppleShowAllFiles"), value }, { QStringLiteral("ShowPathbar"), true } };
}

// The setting may be a boolean, text or a number, and each kind is tried both ways. Whatever can't
// be read as a dictionary with the key counts as false, even an array holding true or plain bytes
// that spell out the key and YES.
INSTANTIATE_TEST_SUITE_P(Preferences, HiddenFilesRuleTest,
    ::testing::Values(FinderCase { "BoolTrue", QVariant(showAll(true)), {}, true },
        FinderCase { "BoolFalse", QVariant(showAll(false)), {}, false },
        FinderCase { "KeyMissing", QVariant(QVariantMap { { QStringLiteral("ShowPathbar"), true } }), {}, false },
        // What `defaults write` stores without a type.
        FinderCase { "TextYes", QVariant(showAll(QStringLiteral("YES"))), {}, true },
        FinderCase { "TextTrue", QVariant(showAll(QStringLiteral("true"))), {}, true },
        FinderCase { "TextNo", QVariant(showAll(QStringLiteral("NO"))), {}, false },
        FinderCase { "NumberOne", QVariant(showAll(qint64(1))), {}, true },
        FinderCase { "NumberZero", QVariant(showAll(qint64(0))), {}, false },
        FinderCase { "RootIsAnArray", QVariant(QVariantList { true }), {}, false },
        FinderCase { "NoFile", std::nullopt, {}, false },
        FinderCase { "NotAPlist", std::nullopt, QByteArray("AppleShowAllFiles = YES"), false }),
    [](const ::testing::TestParamInfo<FinderCase>& info) { return std::string(info.param.name); });

TEST(HiddenFilesRule, PreferencesReachedThroughALinkCount)
{
    const QString real = home() + QStringLiteral("/Dotfiles/finder.plist");
    QDir().mkpath(QFileInfo(real).path());
    // Written as XML, where the cases above use the binary format, so both are covered.
    ASSERT_TRUE(Platform::PropertyList::writeFile(real, showAll(true), Platform::PropertyList::Format::Xml));
    const QString path = HiddensManager::sharedManager().getFinderPlistPath();
    QDir().mkpath(QFileInfo(path).path());
    // The link's own path comes first and its target second, the reverse of QFile::link.
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(path, real));
    EXPECT_TRUE(HiddensManager::sharedManager().isHiddensVisible());
}

TEST(HiddenFilesRule, OnlyTheLastComponentMakesAnItemHidden)
{
    const HiddensManager& manager = HiddensManager::sharedManager();
    // None of these paths is created here, so the answer has to come from the text. A trailing
    // slash is ignored: "/Users/a/.config/" is still judged by ".config", while "/" has no name to
    // judge.
    const std::pair<QString, bool> cases[] = {
        { QStringLiteral("/Users/a/.DS_Store"), true },
        { QStringLiteral("/Users/a/.config/x"), false },
        { QStringLiteral("/Users/a/.config"), true },
        { QStringLiteral("/Users/a/.config/"), true },
        { QStringLiteral("/Users/a/file.txt"), false },
        { QStringLiteral(".hidden"), true },
        { QStringLiteral("/Users/a/not.hidden"), false },
        { QString(), false },
        { QStringLiteral("/"), false },
    };
    for (const auto& [path, hidden] : cases)
        EXPECT_EQ(manager.isItemHidden(path), hidden) << path.toStdString();
}

TEST(DiskAccessRestoreManager, CachedHomeFlagIsFalseUntilRefreshedAndTellsEveryTime)
{
    DiskAccessRestoreManager& manager = DiskAccessRestoreManager::GetInstance();
    int told = 0;
    bool toldOnMain = false;
    // The handler holds references to this test's locals, so it must be cleared before they go out
    // of scope.
    manager.setAccessToHomeFolderChangedHandler([&] {
        ++told;
        toldOnMain = Platform::DispatchQueue::isMainThread();
    });
    // The two getters disagree on purpose: the cached flag stays false until the first update,
    // while the other one looks at once.
    EXPECT_FALSE(manager.isUserFolderAccessibleCachedValue());
    EXPECT_TRUE(manager.isUserFolderAccessibleNotCachedValue());
    EXPECT_TRUE(manager.isPathAccessible(QStringLiteral("/Volumes/Missing")));
    EXPECT_EQ(manager.getUserFolderPath(), home());

    manager.updateIsUserFolderAccessibleCachedValue();
    EXPECT_TRUE(manager.isUserFolderAccessibleCachedValue());
    EXPECT_EQ(told, 0); // told later, on the main queue
    // The notification waits on the main queue, so the run loop has to turn before the count can
    // change; 10.0 limits the wait if it never comes.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return told == 1; }, 10.0));
    EXPECT_TRUE(toldOnMain);

    // Unchanged flag: told again all the same.
    manager.updateIsUserFolderAccessibleCachedValue();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return told == 2; }, 10.0));
    manager.setAccessToHomeFolderChangedHandler({});
}

// The running system comes from SystemVersion.plist, read once per process;
// every test runs in a process of its own.
void setSystemVersion(const QString& version)
{
    // Call this before the first question about access, since a version already read would not be
    // replaced.
    const QString path = QStringLiteral("/System/Library/CoreServices/SystemVersion.plist");
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(Platform::PropertyList::writeFile(
        path, QVariantMap { { QStringLiteral("ProductVersion"), version } }, Platform::PropertyList::Format::Xml));
}

// Makes the test file unreadable; false when this process can read it
// anyway (running with every permission).
bool makeUnreadableTestFile()
{
    const QString path = FullDiskAccessManager::fullDiskAccessTestFilePath();
    // An empty permission set takes away reading and writing from everyone, the owner included.
    if (!writeBytes(path, "bookmarks") || !QFile::setPermissions(path, QFileDevice::Permissions()))
        return false;
    // The mode alone proves nothing, because a superuser can open the file regardless, so an
    // actual open decides.
    QFile probe(path);
    return !probe.open(QIODevice::ReadOnly);
}

TEST(FullDiskAccess, UnreadableTestFileMeansNoAccessFrom1014)
{
    setSystemVersion(QStringLiteral("10.15.7"));
    EXPECT_EQ(FullDiskAccessManager::fullDiskAccessTestFilePath(),
        home() + QStringLiteral("/Library/Safari/Bookmarks.plist"));
    // The three states follow each other on the same file within one process, so each call must
    // look at the disk again. An absent file counts as access; only one that is present and can't
    // be read means no.
    EXPECT_TRUE(FullDiskAccessManager::fullAccessGranted()) << "absent test file";
    ASSERT_TRUE(writeBytes(FullDiskAccessManager::fullDiskAccessTestFilePath(), "bookmarks"));
    EXPECT_TRUE(FullDiskAccessManager::fullAccessGranted()) << "readable test file";
    ASSERT_TRUE(makeUnreadableTestFile());
    EXPECT_FALSE(FullDiskAccessManager::fullAccessGranted());
}

TEST(FullDiskAccess, OlderSystemsAlwaysHaveAccess)
{
    setSystemVersion(QStringLiteral("10.13.6"));
    // A folder in its place cannot be read as a file, whoever asks.
    ASSERT_TRUE(QDir().mkpath(FullDiskAccessManager::fullDiskAccessTestFilePath()));
    // The same folder gives false under 10.14 in the next test, so here the version alone makes
    // the answer true.
    EXPECT_TRUE(FullDiskAccessManager::fullAccessGranted());
}

TEST(FullDiskAccess, AFolderInPlaceOfTheTestFileCannotBeRead)
{
    // This is the lowest version for which the file is consulted, written with two parts only. A
    // folder needs no permission change to be unreadable as a file, so the test also holds for a
    // superuser.
    setSystemVersion(QStringLiteral("10.14"));
    ASSERT_TRUE(QDir().mkpath(FullDiskAccessManager::fullDiskAccessTestFilePath()));
    EXPECT_FALSE(FullDiskAccessManager::fullAccessGranted());
}

// Nor a named pipe, which is refused at once instead of holding the
// program until something writes to it.
TEST(FullDiskAccess, APipeInPlaceOfTheTestFileIsRefusedWithoutWaiting)
{
    setSystemVersion(QStringLiteral("10.14"));
    const QString pipe = FullDiskAccessManager::fullDiskAccessTestFilePath();
    ASSERT_TRUE(NamedPipe::make(pipe));
    // Two checks in one: the inner one wants access refused, the outer one wants the call to
    // return without a writer. A plain blocking open of a pipe for reading would wait for one.
    EXPECT_TRUE(NamedPipe::readsWithoutWaiting(pipe, [] { EXPECT_FALSE(FullDiskAccessManager::fullAccessGranted()); }));
}

} // namespace

} // namespace FolderAccessTestFile
