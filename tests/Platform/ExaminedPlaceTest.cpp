#include <gtest/gtest.h>

#include "PlatformTestUtil.h"
#include "Platform/Foundation/ExaminedPlace.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <sys/stat.h>
#include <thread>

using Platform::ExaminedPlace;
using PlatformTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Applications/ExaminedPlaceTest");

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
        QDir(kRoot).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(kRoot));
    }
    void TearDown() override { QDir(kRoot).removeRecursively(); }
};

} // namespace

TEST_F(ExaminedPlaceTest, EachEntryGetsItsOwnFolderWhenFoldersTakeTurns)
{
    // The files of one delivery lie in several folders, one after another,
    // and the next delivery comes back to the same folders; one folder is
    // reached through a link.
    const QStringList folders { kRoot + "/Preferences", kRoot + "/Caches", kRoot + "/Real Logs" };
    for (const QString& folder : folders)
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(kRoot + "/Real Logs", kRoot + "/Logs"));
    const QStringList given { kRoot + "/Preferences", kRoot + "/Caches", kRoot + "/Logs" };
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
    const QString folder = kRoot + QStringLiteral("/Caches");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(folder + "/one", "x"));
    const ExaminedPlace first = ExaminedPlace::examine(folder + "/one");
    ASSERT_EQ(first.folder, identityAt(folder));

    // Another folder of the same name, with a file of the same name.
    ASSERT_TRUE(QDir().rename(folder, kRoot + QStringLiteral("/Caches.old")));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(folder + "/one", "y"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const ExaminedPlace later = ExaminedPlace::examine(folder + "/one");
    EXPECT_EQ(later.folder, identityAt(folder));
    EXPECT_NE(later.folder, first.folder);
    EXPECT_EQ(later.entry, identityAt(folder + "/one"));
}
