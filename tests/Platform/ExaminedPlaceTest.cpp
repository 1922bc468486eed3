#include <gtest/gtest.h>

#include "PlatformTestUtil.h"
#include "TestSupport.h"
#include "Platform/Foundation/ExaminedPlace.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace ExaminedPlaceTestFile {

using Platform::ExaminedPlace;
using PlatformTestUtil::writeFile;

namespace {

// A folder of each test's own: the program keeps what it learnt of a folder
// for a while.
QString root()
{
    return QStringLiteral("/Applications/ExaminedPlaceTest/") + TestSupport::currentTestName();
}

Platform::FileReference::Identity identityAt(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return { uint64_t(status.st_dev), uint64_t(status.st_ino) };
}

class ExaminedPlaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(root()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(root()));
    }
    void TearDown() override { QDir(root()).removeRecursively(); }
};

} // namespace

TEST_F(ExaminedPlaceTest, EachEntryGetsItsOwnFolderWhenFoldersTakeTurns)
{
    // The files of one delivery lie in several folders, one after another,
    // and the next delivery comes back to the same folders; one folder is
    // reached through a link.
    const QStringList folders { root() + "/Preferences", root() + "/Caches", root() + "/Real Logs" };
    for (const QString& folder : folders)
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(root() + "/Real Logs", root() + "/Logs"));
    const QStringList given { root() + "/Preferences", root() + "/Caches", root() + "/Logs" };
    for (int round = 0; round < 3; ++round) {
        for (qsizetype index = 0; index < given.size(); ++index) {
            const QString path = given[index] + QStringLiteral("/file%1").arg(round);
            ASSERT_TRUE(writeFile(path, "x"));
            const ExaminedPlace place = ExaminedPlace::examine(path);
            EXPECT_EQ(place.realFolder, folders[index]) << path.toStdString();
            EXPECT_EQ(place.folder, identityAt(folders[index])) << path.toStdString();
            EXPECT_TRUE(place.entryFound) << path.toStdString();
            EXPECT_EQ(place.entry, identityAt(path)) << path.toStdString();
            // Nothing of that name in the folder: found nowhere, the folder
            // still known.
            const ExaminedPlace missing = ExaminedPlace::examine(given[index] + QStringLiteral("/missing"));
            EXPECT_FALSE(missing.entryFound);
            EXPECT_EQ(missing.folder, identityAt(folders[index]));
        }
    }
}

TEST_F(ExaminedPlaceTest, AFolderReplacedIsLookedAtAfreshOnceItsFactsAreOld)
{
    const QString folder = root() + QStringLiteral("/Caches");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(folder + "/one", "x"));
    const ExaminedPlace first = ExaminedPlace::examine(folder + "/one");
    ASSERT_EQ(first.folder, identityAt(folder));

    // Another folder of the same name, with a file of the same name.
    ASSERT_TRUE(QDir().rename(folder, root() + QStringLiteral("/Caches.old")));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(folder + "/one", "y"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const ExaminedPlace later = ExaminedPlace::examine(folder + "/one");
    EXPECT_EQ(later.folder, identityAt(folder));
    EXPECT_NE(later.folder, first.folder);
    EXPECT_EQ(later.entry, identityAt(folder + "/one"));
}

TEST_F(ExaminedPlaceTest, AnEntryOfAFolderAtRestIsExaminedAfreshOnceTheFolderChanges)
{
    // What was found of an entry is used again while its folder keeps its
    // version: every way an entry can change changes the folder first.
    const QString folder = root() + QStringLiteral("/Preferences");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList names { "first.plist", "replaced.plist", "renamed.plist", "removed.plist" };
    for (const QString& name : names)
        ASSERT_TRUE(writeFile(folder + "/" + name, "x"));
    // At rest, each examined twice: the second look is the kept one.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (int look = 0; look < 2; ++look) {
        for (const QString& name : names) {
            const ExaminedPlace place = ExaminedPlace::examine(folder + "/" + name);
            EXPECT_TRUE(place.entryFound) << name.toStdString();
            EXPECT_EQ(place.entry, identityAt(folder + "/" + name)) << name.toStdString();
        }
    }
    const Platform::FileReference::Identity replacedBefore = identityAt(folder + "/replaced.plist");

    // A file replaced by another, one renamed, one removed and one added;
    // then the folder's facts are old enough to be read again.
    ASSERT_TRUE(QFile::remove(folder + "/replaced.plist"));
    ASSERT_TRUE(writeFile(folder + "/other.plist", "y"));
    ASSERT_TRUE(QFile::rename(folder + "/other.plist", folder + "/replaced.plist"));
    ASSERT_TRUE(QFile::rename(folder + "/renamed.plist", folder + "/new name.plist"));
    ASSERT_TRUE(QFile::remove(folder + "/removed.plist"));
    ASSERT_TRUE(writeFile(folder + "/added.plist", "z"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_NE(identityAt(folder + "/replaced.plist"), replacedBefore);
    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& c :
        { Case { "first.plist", true }, Case { "replaced.plist", true }, Case { "renamed.plist", false },
            Case { "new name.plist", true }, Case { "removed.plist", false }, Case { "added.plist", true } }) {
        // Twice: the look that follows a fresh one of the folder too.
        for (int look = 0; look < 2; ++look) {
            const QString path = folder + "/" + QString::fromUtf8(c.name);
            const ExaminedPlace place = ExaminedPlace::examine(path);
            EXPECT_EQ(place.entryFound, c.found) << c.name;
            EXPECT_EQ(place.folder, identityAt(folder)) << c.name;
            if (c.found) {
                EXPECT_EQ(place.entry, identityAt(path)) << c.name;
            }
        }
    }
}

} // namespace ExaminedPlaceTestFile
