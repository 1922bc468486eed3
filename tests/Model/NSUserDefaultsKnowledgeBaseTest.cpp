/*
 * Exercises the rules for picking, storing and trusting the knowledge base copy that is kept
 * outside the app bundle. User defaults hold the time of the last check, the installed version and
 * the path of the copy. The tests set those keys directly, or go through updateKnowledgeBase() and
 * a signing helper, then look at both the settings and the files. A copy is stored as auth.cer
 * with its signature beside it as auth.cer.sig, and the two have to agree for the copy to be read
 * back. Settings and folder are shared state, so a test that needs a certain start sets it up or
 * asserts it first.
 */
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"

#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestSigningKey.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <sys/stat.h>

namespace NSUserDefaultsKnowledgeBaseTestFile {

namespace {

using KB = NSUserDefaultsKnowledgeBase;

Platform::UserDefaults& defaults()
{
    // Fetched anew at every call, so that no test keeps a reference across
    // resetStandardUserDefaults().
    return Platform::UserDefaults::standardUserDefaults();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison with non-empty bytes also fails
    // when the file is missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile creates no folders, so the parents are made first. A failure here shows up as a failed
    // open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // WriteOnly truncates what was there. A short or failed write returns another count than the
    // size and so gives false.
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
    // value() throws when packing gives nothing, so a broken packer ends the test instead of
    // feeding it empty data.
    return ProtectedDataPacker::protectData(document).value();
}

// A small document that is accepted on storing. The root element matters: the same kind of
// document with another root is refused in UnusableDownloadsChangeNothing.
const QByteArray kBase = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><base><rules/></base>";

} // namespace

TEST(NSUserDefaultsKnowledgeBaseTest, CheckIsDueAfterSevenDaysOrWithoutAValidTime)
{
    // Read once, so that the stored times below are offsets from one moment. The code under test
    // reads the clock again later, which can only make a stored time look older.
    const double now = KB::currentReferenceTime();
    // The period is 7 * 86400 = 604800 seconds and its end is inclusive: a check exactly that old
    // is due. The case just under it keeps 30 seconds in hand, so that a slow run does not cross
    // the limit between taking the time and asking. Integers count as times as well as doubles,
    // while a text is not parsed even if it holds digits.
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
        // Each case overwrites the same key, so nothing has to be cleared in between.
        defaults().setObject(KB::kAuthLastUpdateKey, stored);
        EXPECT_EQ(KB::isNeedUpdateKnowledgeBase(), due);
    }
}

TEST(NSUserDefaultsKnowledgeBaseTest, RecordedCheckLastsAcrossLaunches)
{
    defaults().removeObjectForKey(KB::kAuthLastUpdateKey);
    // Makes sure that a check is due beforehand, so that the later false can only come from the
    // recorded check.
    ASSERT_TRUE(KB::isNeedUpdateKnowledgeBase());
    KB::notifyThatUpdateChecked();
    // Stands in for a new launch: what follows must not depend on the defaults object that
    // recorded the check.
    Platform::UserDefaults::resetStandardUserDefaults();
    EXPECT_FALSE(KB::isNeedUpdateKnowledgeBase());
    const double stored = defaults().objectForKey(KB::kAuthLastUpdateKey).toDouble();
    // The minute of tolerance covers the time between recording and comparing. It also shows that
    // the stored value counts seconds on the same scale as currentReferenceTime().
    EXPECT_NEAR(stored, KB::currentReferenceTime(), 60);
}

TEST(NSUserDefaultsKnowledgeBaseTest, InstalledVersionIsTheStoredNumberOrTheEmbeddedOne)
{
    // The table below expects 66 wherever the stored value is no number, so a new embedded version
    // has to be entered here and there.
    EXPECT_EQ(KnowledgeBaseUpdater::EmbededKnowledgeBaseVersion(), 66);
    // A stored number wins even when it is lower than the embedded version: 12 gives 12, not 66.
    // The type decides, not the content: the text "70" and a list holding 70 both fall back to 66.
    const std::vector<std::pair<QVariant, int>> cases { { QVariant(), 66 }, { 70, 70 }, { qint64(12), 12 },
        { 71.0, 71 }, { QStringLiteral("70"), 66 }, { QVariantList { 70 }, 66 } };
    for (const auto& [stored, version] : cases) {
        defaults().setObject(KB::kAuthVersionKey, stored);
        EXPECT_EQ(KB::getKnowledgeBaseVersion(), version) << stored.toString().toStdString();
    }
}

TEST(NSUserDefaultsKnowledgeBaseTest, DownloadedCopyIsReadWhenPreferredAndPresent)
{
    // The embedded path is the fallback in most cases below, and comparing paths alone would not
    // show that a file is there.
    ASSERT_TRUE(QFileInfo::exists(embeddedPath()));
    const QString downloaded = ownFolder() + "/auth.cer";
    const QString gone = ownFolder() + "/gone.cer";
    const QString dangling = ownFolder() + "/link.cer";
    ASSERT_TRUE(writeFile(downloaded, "x"));
    // The link's target is never created. An existence test that follows links would call this
    // path missing.
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(dangling, ownFolder() + "/nowhere"));

    // The stored path is returned only if it is a non-empty text, the caller prefers it and
    // something exists there. The dangling link counts as existing, because the link itself is
    // looked at and not its target. The path under gone.cer is never written, so it plays a copy
    // deleted after it was recorded.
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
    // The folder must not exist yet, or the last check would pass without buildKnowledgeBasePath()
    // creating anything.
    ASSERT_FALSE(QFileInfo::exists(ownFolder()));
    // Asking for the path has a side effect: the folder is created, so a caller can write to the
    // path at once. The folder check therefore has to follow this call.
    EXPECT_EQ(KB::buildKnowledgeBasePath(), ownFolder() + "/auth.cer");
    EXPECT_TRUE(QFileInfo(ownFolder()).isDir());
}

TEST(NSUserDefaultsKnowledgeBaseTest, StoringAValidCopyWritesItAndRecordsIt)
{
    const QByteArray data = packed(kBase);
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(data, 70));
    const QString target = ownFolder() + "/auth.cer";
    // The copy is stored in its packed form, exactly as received, and not as the decoded document.
    EXPECT_EQ(readFile(target), data);
    // The version and path are read back through a fresh defaults object, so they must have been
    // recorded and not just remembered.
    Platform::UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 70);
    EXPECT_EQ(KB::getKnowledgeBasePathDownloaded(true), target);

    // A second download replaces the first in place.
    const QByteArray newer = packed(kBase + "\n");
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(newer, 71));
    EXPECT_EQ(readFile(target), newer);
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 71);
    // Hidden entries are listed too, so a temporary file left by either write would show up here.
    // Just the copy and its signature may remain.
    EXPECT_EQ(QDir(ownFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { "auth.cer", "auth.cer.sig" }));
}

TEST(NSUserDefaultsKnowledgeBaseTest, ACopyTheKnowledgeBaseCanReadIsStoredEvenWhereStrictXmlWouldRefuseIt)
{
    // Texts are read raw: an ampersand that names no entity is plain text to
    // the knowledge base, so the copy must not be turned away on storing.
    const QByteArray raw
        = "<?xml version=\"1.0\"?><base><skipList><f>~/Library/Fonts &custom; Old</f></skipList></base>";
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(packed(raw), 72));
    EXPECT_EQ(KB::getKnowledgeBaseVersion(), 72);
}

TEST(NSUserDefaultsKnowledgeBaseTest, UnusableDownloadsChangeNothing)
{
    const QByteArray installed = packed(kBase);
    // A good copy has to be in place first: the cases below prove that it survives, with its file,
    // version and path unchanged.
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(installed, 70));
    const QString target = ownFolder() + "/auth.cer";

    QByteArray altered = installed;
    // Flips the lowest bit of the middle byte, so the length stays the same and just the content
    // is wrong. The cast is needed because the exclusive or yields an int.
    altered[altered.size() / 2] = static_cast<char>(altered.at(altered.size() / 2) ^ 1);
    // Each case spoils one thing. Missing bytes or a missing version are refused although the
    // other half is usable. The last two are packed correctly, so they get past the unpacking and
    // must be refused for their content. The offered version is 80, which cannot be mistaken for
    // the installed 70 if it were recorded by error.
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
        EXPECT_FALSE(TestSigningKey::shared().storeDownloadedCopy(data, version));
        EXPECT_EQ(readFile(target), installed);
        EXPECT_EQ(KB::getKnowledgeBaseVersion(), 70);
        // The recorded path is checked apart from the file, since a refused download could leave
        // the file alone and still change the setting.
        EXPECT_EQ(defaults().objectForKey(KB::kAuthPathKey).toString(), target);
    }
    // Looked at after the last refusal, so that leftovers of any of the failed attempts are found.
    EXPECT_EQ(QDir(ownFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { "auth.cer", "auth.cer.sig" }));
}

TEST(NSUserDefaultsKnowledgeBaseTest, OnlyAnOldCopyInsideTheOwnFolderIsDeleted)
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    ASSERT_TRUE(QDir().mkpath(ownFolder()));
    // A folder of ours that is a link to the user's documents.
    ASSERT_TRUE(QDir().mkpath(home + "/Documents"));
    // Seen by its text alone, a path through this link lies inside the own folder, yet the file it
    // names lies in Documents.
    ASSERT_TRUE(
        Platform::FileManager::defaultManager().createSymbolicLinkAtPath(ownFolder() + "/docs", home + "/Documents"));
    // A relative path is refused even where it would name a file of ours.
    ASSERT_TRUE(QDir::setCurrent(ownFolder()));
    // The flag tells whether the old copy is expected to be deleted. The path with ".." begins
    // with the own folder's path but names a file one level above it, so comparing prefixes is not
    // enough. The linked folder passes even a check for "..", which is why the real location has
    // to count.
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
        // The file is created where the path leads, while the setting below keeps the path as
        // written. For "old.cer" the two differ.
        const QString onDisk = QDir::isAbsolutePath(previous) ? previous : QDir::currentPath() + "/" + previous;
        ASSERT_TRUE(writeFile(onDisk, "old"));
        // The signature of an old copy shares its fate: both go or both stay.
        ASSERT_TRUE(writeFile(onDisk + ".sig", "old"));
        // Storing finds the old copy through this setting, so it has to be set before the call.
        defaults().setObject(KB::kAuthPathKey, previous);
        ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(packed(kBase), 70));
        EXPECT_EQ(QFileInfo::exists(onDisk), !deleted);
        EXPECT_EQ(QFileInfo::exists(onDisk + ".sig"), !deleted);
        // Whether the old copy was deleted or left alone, the setting must now name the new one.
        EXPECT_EQ(defaults().objectForKey(KB::kAuthPathKey).toString(), ownFolder() + "/auth.cer");
        // Clears what a refused deletion left behind, since two of the cases use the same file in
        // the own folder. Where the file is already gone, this does nothing.
        QFile::remove(onDisk);
        QFile::remove(onDisk + ".sig");
    }
}

TEST(NSUserDefaultsKnowledgeBaseTest, AFolderNamedAsTheOldCopyStays)
{
    // A copy is a file: a setting naming a folder of ours (the removal
    // logs) deletes nothing.
    const QString logs = ownFolder() + "/Removed";
    // The file makes the folder non-empty, and its survival shows that nothing was deleted
    // recursively.
    ASSERT_TRUE(writeFile(logs + "/2026-01-01 10.00.00 +0000.log", "{}"));
    // The folder lies inside the own folder, so location alone would allow its deletion. Being a
    // folder is what protects it.
    defaults().setObject(KB::kAuthPathKey, logs);
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(packed(kBase), 70));
    EXPECT_TRUE(QFileInfo::exists(logs + "/2026-01-01 10.00.00 +0000.log"));
    EXPECT_EQ(defaults().objectForKey(KB::kAuthPathKey).toString(), ownFolder() + "/auth.cer");
}

TEST(NSUserDefaultsKnowledgeBaseTest, LinkInPlaceOfTheCopyIsReplacedNotFollowed)
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    const QString victim = home + "/Documents/important.txt";
    ASSERT_TRUE(writeFile(victim, "keep"));
    ASSERT_TRUE(QDir().mkpath(ownFolder()));
    const QString target = ownFolder() + "/auth.cer";
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(target, victim));
    // Both names that storing writes are links to the same document, so following either one would
    // overwrite it.
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(target + ".sig", victim));

    const QByteArray data = packed(kBase);
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(data, 70));
    EXPECT_EQ(readFile(victim), "keep");
    // Reading goes through links, so the content check further down could not tell a link from a
    // file. That needs this check of its own.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_FALSE(QFileInfo(target + ".sig").isSymLink());
    EXPECT_EQ(readFile(target), data);
    EXPECT_EQ(KB::readVerifiedDownloadedCopy(target), data);
}

TEST(NSUserDefaultsKnowledgeBaseTest, OnlyACopyItsSignatureVerifiesIsStored)
{
    const TestSigningKey& key = TestSigningKey::shared();
    const QByteArray installed = packed(kBase);
    ASSERT_TRUE(key.storeDownloadedCopy(installed, 70));
    const QString target = ownFolder() + "/auth.cer";
    const QByteArray offered = packed(kBase + "\n");
    // A second key that is not the trusted one. Its signatures are well formed, so just the choice
    // of key is wrong with them.
    const TestSigningKey otherKey;
    // The short signature is the genuine one cut to 63 bytes and encoded again, so it is valid
    // base64 of the wrong length. The last case is a real signature by the right key, but over the
    // installed bytes, so it must not carry over to the offered ones.
    const std::vector<std::pair<const char*, QString>> cases {
        { "no signature", QString() },
        { "not base64", QStringLiteral("%%not base64%%") },
        { "too short", QString::fromLatin1(key.sign(offered).left(63).toBase64()) },
        { "another key's signature", otherKey.signBase64(offered) },
        { "the signature of other bytes", key.signBase64(installed) },
    };
    for (const auto& [name, signature] : cases) {
        SCOPED_TRACE(name);
        // Calls updateKnowledgeBase() directly because the helper used above takes no signature
        // from the test.
        EXPECT_FALSE(KB::updateKnowledgeBase(offered, 71, signature));
        EXPECT_EQ(readFile(target), installed);
        // Goes further than the comparison before it: had the refused signature replaced the
        // stored one, the copy would be unchanged but no longer verify.
        EXPECT_EQ(KB::readVerifiedDownloadedCopy(target), installed);
        EXPECT_EQ(KB::getKnowledgeBaseVersion(), 70);
    }
    // The same bytes and version are accepted with the right signature, so the refusals above were
    // due to the signature alone.
    EXPECT_TRUE(KB::updateKnowledgeBase(offered, 71, key.signBase64(offered)));
    EXPECT_EQ(KB::readVerifiedDownloadedCopy(target), offered);
}

// Any program of the user's can write the folder: the stored copy is read
// only while the signature beside it verifies exactly its bytes.
TEST(NSUserDefaultsKnowledgeBaseTest, TheStoredCopyIsReadOnlyWhileItsSignatureVerifiesIt)
{
    const TestSigningKey& key = TestSigningKey::shared();
    const QByteArray data = packed(kBase);
    const QString target = ownFolder() + "/auth.cer";
    const QString signature = target + ".sig";
    const QString elsewhere = ownFolder() + "/elsewhere.cer";
    const TestSigningKey otherKey;
    QByteArray altered = data;
    altered[altered.size() / 2] = static_cast<char>(altered.at(altered.size() / 2) ^ 1);
    // Returns a function that writes later, when the case runs. The inner closure holds copies of
    // path and bytes, so it stays valid after this call has returned.
    auto write = [](const QString& path, const QByteArray& bytes) { return [=] { return writeFile(path, bytes); }; };

    // Each function spoils a freshly stored copy and returns whether it managed to. The other
    // readable copy is a valid document that the signature beside it does not cover. The oversized
    // file begins with the genuine signature, followed by 2000 spaces, and is refused all the
    // same. Opening a pipe for reading normally waits for a writer, so the reader has to notice
    // that the copy is no regular file before it reads.
    const std::vector<std::pair<const char*, std::function<bool()>>> tamperings {
        { "one byte of the copy changed", write(target, altered) },
        { "another readable copy in its place", write(target, packed(kBase + "<!-- other -->")) },
        { "the signature removed", [&] { return QFile::remove(signature); } },
        { "another key's signature", write(signature, otherKey.signBase64(data).toLatin1()) },
        { "a signature that is no base64", write(signature, "garbage") },
        { "an oversized signature file", write(signature, key.signBase64(data).toLatin1() + QByteArray(2000, ' ')) },
        { "the copy a pipe", [&] { return QFile::remove(target) && mkfifo(QFile::encodeName(target), 0600) == 0; } },
        { "the copy a link to a verified copy",
            [&] {
                // The signature is placed beside the moved copy and also stays beside the link. It
                // fits the bytes under either name, so being a link is the one thing left to
                // refuse.
                return QFile::rename(target, elsewhere) && QFile::copy(signature, elsewhere + ".sig")
                    && QFile::link(elsewhere, target);
            } },
        { "the copy a folder", [&] { return QFile::remove(target) && QDir().mkpath(target); } },
        { "another key trusted now",
            [&] {
                // Unlike the cases before it, this one leaves the files alone: a copy that
                // verified a moment ago stops being readable when the trusted key changes.
                otherKey.trust();
                return true;
            } },
    };
    for (const auto& [name, tamper] : tamperings) {
        SCOPED_TRACE(name);
        // The previous case may have left a folder, a pipe, a link or a file under this name. The
        // first call removes a folder, the second the other kinds, and a link is removed without
        // touching its target.
        QDir(target).removeRecursively();
        QFile::remove(target);
        QFile::remove(elsewhere);
        ASSERT_TRUE(key.storeDownloadedCopy(data, 70));
        // Confirms that the copy verifies before it is spoiled, so that the missing result below
        // is caused by the tampering.
        ASSERT_EQ(KB::readVerifiedDownloadedCopy(target), data);
        // A tampering that did not take effect would leave a valid copy, so it stops the test here
        // instead of showing up as a wrong result.
        ASSERT_TRUE(tamper());
        EXPECT_EQ(KB::readVerifiedDownloadedCopy(target), std::nullopt);
    }
}

} // namespace NSUserDefaultsKnowledgeBaseTestFile
