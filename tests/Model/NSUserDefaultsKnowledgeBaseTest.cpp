#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"

#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

using KB = NSUserDefaultsKnowledgeBase;

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString ownFolder()
{
    return PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport();
}

QString embeddedPath()
{
    return TestSupport::mainAppBundlePath() + "/Contents/Resources/auth.cer";
}

QByteArray packed(const QByteArray& document)
{
    return ProtectedDataPacker::protectData(document).value();
}

const QByteArray kBase = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><base><rules/></base>";

} // namespace

TEST(NSUserDefaultsKnowledgeBaseTest, CheckIsDueAfterSevenDaysOrWithoutAValidTime)
{
    const double now = KB::currentReferenceTime();
    const std::vector<std::tuple<const char*, QVariant, bool>> cases {
        { "nothing stored", QVariant(), true },
        { "exactly the period ago", now - 604800, true },
        { "long ago", now - 30 * 86400.0, true },
        { "just under the period ago", now - (604800 - 30), false },
        { "just now", now, false },
        { "a whole number", static_cast<qint64>(now) - 60, false },
        { "a text", QStringLiteral("123"), true },
        { "not a number", std::nan(""), true },
        // The clock was set back: waiting would postpone checks for as long.
        { "in the future", now + 86400, true },
    };
    for (const auto& [name, stored, due] : cases) {
        SCOPED_TRACE(name);
        defaults().setObject(KB::kAuthLastUpdateKey, stored);
        EXPECT_EQ(KB::isNeedUpdateKnowledgeBase(), due);
    }
}

TEST(NSUserDefaultsKnowledgeBaseTest, RecordedCheckLastsAcrossLaunches)
{
    defaults().removeObjectForKey(KB::kAuthLastUpdateKey);
    ASSERT_TRUE(KB::isNeedUpdateKnowledgeBase());
    KB::notifyThatUpdateChecked();
    Platform::UserDefaults::resetStandardUserDefaults();
    EXPECT_FALSE(KB::isNeedUpdateKnowledgeBase());
    const double stored = defaults().objectForKey(KB::kAuthLastUpdateKey).toDouble();
    EXPECT_NEAR(stored, KB::currentReferenceTime(), 60);
}

TEST(NSUserDefaultsKnowledgeBaseTest, InstalledVersionIsTheStoredNumberOrTheEmbeddedOne)
{
    EXPECT_EQ(KnowledgeBaseUpdater::EmbededKnowledgeBaseVersion(), 66);
    const std::vector<std::pair<QVariant, int>> cases { { QVariant(), 66 }, { 70, 70 }, { qint64(12), 12 },
        { 71.0, 71 }, { QStringLiteral("70"), 66 }, { QVariantList { 70 }, 66 } };
    for (const auto& [stored, version] : cases) {
        defaults().setObject(KB::kAuthVersionKey, stored);
        EXPECT_EQ(KB::getKnowledgeBaseVersion(), version) << stored.toString().toStdString();
    }
}

TEST(NSUserDefaultsKnowledgeBaseTest, DownloadedCopyIsReadWhenPreferredAndPresent)
{
    ASSERT_TRUE(QFileInfo::exists(embeddedPath()));
    const QString downloaded = ownFolder() + "/auth.cer";
    const QString gone = ownFolder() + "/gone.cer";
    const QString dangling = ownFolder() + "/link.cer";
    ASSERT_TRUE(writeFile(downloaded, "x"));
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(dangling, ownFolder() + "/nowhere"));

    const std::vector<std::tuple<const char*, QVariant, bool, QString>> cases {
        { "nothing stored", QVariant(), true, embeddedPath() },
        { "stored and present", downloaded, true, downloaded },
        { "not preferred", downloaded, false, embeddedPath() },
        { "deleted since", gone, true, embeddedPath() },
        { "a link is not followed", dangling, true, dangling },
        { "empty text", QString(""), true, embeddedPath() },
        { "not a text", 5, true, embeddedPath() },
    };
    for (const auto& [name, stored, prefer, expected] : cases) {
        SCOPED_TRACE(name);
        defaults().setObject(KB::kAuthPathKey, stored);
        EXPECT_EQ(KB::getKnowledgeBasePathDownloaded(prefer), expected);
    }
}

TEST(NSUserDefaultsKnowledgeBaseTest, KnowledgeBasePathLiesInTheOwnFolderWhichIsCreated)
{
    ASSERT_FALSE(ownFolder().isEmpty());
    ASSERT_FALSE(QFileInfo::exists(ownFolder()));
    EXPECT_EQ(KB::buildKnowledgeBasePath(), ownFolder() + "/auth.cer");
    EXPECT_TRUE(QFileInfo(ownFolder()).isDir());
}

TEST(NSUserDefaultsKnowledgeBaseTest, StoringAValidCopyWritesItAndRecordsIt)
{
    const QByteArray data = packed(kBase);
    ASSERT_TRUE(KB::updateKnowledgeBase(data, 70));
    const QString target = ownFolder() + "/auth.cer";
    EXPECT_EQ(readFile(target), data);
    Platform::UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 70);
    EXPECT_EQ(KB::getKnowledgeBasePathDownloaded(true), target);

    // A second download replaces the first in place.
    const QByteArray newer = packed(kBase + "\n");
    ASSERT_TRUE(KB::updateKnowledgeBase(newer, 71));
    EXPECT_EQ(readFile(target), newer);
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 71);
    EXPECT_EQ(QDir(ownFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "auth.cer" });
}

TEST(NSUserDefaultsKnowledgeBaseTest, ACopyTheKnowledgeBaseCanReadIsStoredEvenWhereStrictXmlWouldRefuseIt)
{
    // Texts are read raw: an ampersand that names no entity is plain text to
    // the knowledge base, so the copy must not be turned away on storing.
    const QByteArray raw = "<?xml version=\"1.0\"?><base><skipList><f>~/Library/Fonts &custom; Old</f></skipList></base>";
    ASSERT_TRUE(KB::updateKnowledgeBase(packed(raw), 72));
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 72);
}

TEST(NSUserDefaultsKnowledgeBaseTest, UnusableDownloadsChangeNothing)
{
    const QByteArray installed = packed(kBase);
    ASSERT_TRUE(KB::updateKnowledgeBase(installed, 70));
    const QString target = ownFolder() + "/auth.cer";

    QByteArray altered = installed;
    altered[altered.size() / 2] = static_cast<char>(altered.at(altered.size() / 2) ^ 1);
    const std::vector<std::tuple<const char*, std::optional<QByteArray>, std::optional<int>>> cases {
        { "no bytes", std::nullopt, 80 },
        { "no version", packed(kBase), std::nullopt },
        { "empty", QByteArray(), 80 },
        { "plain XML", kBase, 80 },
        { "altered protected bytes", altered, 80 },
        { "another document", packed("<?xml version=\"1.0\"?><other/>"), 80 },
        { "not XML", packed("base"), 80 },
    };
    for (const auto& [name, data, version] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(KB::updateKnowledgeBase(data, version));
        EXPECT_EQ(readFile(target), installed);
        EXPECT_EQ(KB::getKnowledgeBaseVersion(), 70);
        EXPECT_EQ(defaults().objectForKey(KB::kAuthPathKey).toString(), target);
    }
    EXPECT_EQ(QDir(ownFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "auth.cer" });
}

TEST(NSUserDefaultsKnowledgeBaseTest, OnlyAnOldCopyInsideTheOwnFolderIsDeleted)
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    ASSERT_TRUE(QDir().mkpath(ownFolder()));
    // A folder of ours that is a link to the user's documents.
    ASSERT_TRUE(QDir().mkpath(home + "/Documents"));
    ASSERT_TRUE(
        Platform::FileManager::defaultManager().createSymbolicLinkAtPath(ownFolder() + "/docs", home + "/Documents"));
    // A relative path is refused even where it would name a file of ours.
    ASSERT_TRUE(QDir::setCurrent(ownFolder()));
    const std::vector<std::tuple<const char*, QString, bool>> cases {
        { "inside", ownFolder() + "/old.cer", true },
        { "inside a subfolder", ownFolder() + "/old/auth.cer", true },
        { "outside", home + "/Documents/auth.cer", false },
        { "escaping with ..", ownFolder() + "/../other.cer", false },
        { "through a linked folder", ownFolder() + "/docs/mine.cer", false },
        { "relative", QStringLiteral("old.cer"), false },
    };
    for (const auto& [name, previous, deleted] : cases) {
        SCOPED_TRACE(name);
        const QString onDisk = QDir::isAbsolutePath(previous) ? previous : QDir::currentPath() + "/" + previous;
        ASSERT_TRUE(writeFile(onDisk, "old"));
        defaults().setObject(KB::kAuthPathKey, previous);
        ASSERT_TRUE(KB::updateKnowledgeBase(packed(kBase), 70));
        EXPECT_EQ(QFileInfo::exists(onDisk), !deleted);
        EXPECT_EQ(defaults().objectForKey(KB::kAuthPathKey).toString(), ownFolder() + "/auth.cer");
        QFile::remove(onDisk);
    }
}

TEST(NSUserDefaultsKnowledgeBaseTest, LinkInPlaceOfTheCopyIsReplacedNotFollowed)
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    const QString victim = home + "/Documents/important.txt";
    ASSERT_TRUE(writeFile(victim, "keep"));
    ASSERT_TRUE(QDir().mkpath(ownFolder()));
    const QString target = ownFolder() + "/auth.cer";
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(target, victim));

    const QByteArray data = packed(kBase);
    ASSERT_TRUE(KB::updateKnowledgeBase(data, 70));
    EXPECT_EQ(readFile(victim), "keep");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(readFile(target), data);
}
