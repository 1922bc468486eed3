#include <gtest/gtest.h>

#include "Core/NSBundleInfo.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/VQLog.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/RootFileRemoveItem.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileRemoverTestFile {

using RemovalTest::caches;
using RemovalTest::existsWithoutFollowing;
using RemovalTest::runToCompletion;
using RemovalTest::TestFileItem;

namespace {

using RemovalTest::home;
using RemovalTest::trash;
using Listener = RemovalTest::ReportRecorder;
using CheckListener = RemovalTest::RetryQuestions;

class DockIcon : public UnifiedRemoveItem { };

Listener removeWith(const QString& path, bool toTrash)
{
    auto listener = std::make_shared<Listener>(toTrash);
    UnifiedFileRemover::GetInstance().removeItem(std::make_shared<TestFileItem>(path), listener);
    return *listener;
}

// Removes the entry in the open folder and, for a folder, all it holds,
// each relative to its own folder: a tree deeper than a path can name.
void removeTreeAt(int folder, const char* name)
{
    const int fd = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        unlinkat(folder, name, 0);
        return;
    }
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            removeTreeAt(dirfd(listing), entry->d_name);
    }
    closedir(listing);
    unlinkat(folder, name, AT_REMOVEDIR);
}

QString logFolder()
{
    return VQLog::shared().logFolderPath();
}

QStringList logFiles()
{
    return QDir(logFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(FileRemoverTest, TrashPerVolumeAndWhatIsAlreadyDone)
{
    // A file on another local volume goes to that volume's Trash.
    RemovalTest::writeFile(QStringLiteral("/Volumes/Backup/Photos/one.jpg"));
    auto listener = removeWith(QStringLiteral("/Volumes/Backup/Photos"), true);
    EXPECT_TRUE(listener.success);
    const QString volumeTrash = QStringLiteral("/Volumes/Backup/.Trashes/%1").arg(getuid());
    EXPECT_TRUE(QFile::exists(volumeTrash + QStringLiteral("/Photos/one.jpg")));
    EXPECT_FALSE(QFile::exists(trash() + QStringLiteral("/Photos")));

    // Already in a Trash: done, nothing moves.
    for (const QString& inTrash : { volumeTrash + QStringLiteral("/Photos"), trash() + QStringLiteral("/old.txt") }) {
        RemovalTest::writeFile(trash() + QStringLiteral("/old.txt"));
        listener = removeWith(inTrash, true);
        EXPECT_TRUE(listener.success) << inTrash.toStdString();
        EXPECT_TRUE(existsWithoutFollowing(inTrash)) << inTrash.toStdString();
    }
    // A network volume has no Trash: the move fails, the file stays.
    RemovalTest::writeFile(QStringLiteral("/Volumes/Share/doc.txt"));
    listener = removeWith(QStringLiteral("/Volumes/Share/doc.txt"), true);
    EXPECT_FALSE(listener.success);
    ASSERT_TRUE(listener.lastError);
    EXPECT_EQ(listener.lastError->code(), ENOTSUP);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/Volumes/Share/doc.txt")));
    // Deleting works there.
    EXPECT_TRUE(removeWith(QStringLiteral("/Volumes/Share/doc.txt"), false).success);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/Volumes/Share/doc.txt")));

    // Reached through a linked folder, a file lies where the link leads:
    // on another local volume it goes to that volume's Trash (not copied
    // to the home Trash), on a network volume it finds no Trash.
    struct Linked {
        QString folder;
        QString link;
        bool local;
    };
    for (const Linked& linked :
        { Linked { QStringLiteral("/Volumes/Backup/Linked"), caches() + QStringLiteral("/to-Backup"), true },
            Linked { QStringLiteral("/Volumes/Share/Linked"), caches() + QStringLiteral("/to-Share"), false } }) {
        const QString name = QFileInfo(linked.link).fileName() + QStringLiteral(".jpg");
        RemovalTest::writeFile(linked.folder + QLatin1Char('/') + name);
        QDir().mkpath(caches());
        ASSERT_TRUE(QFile::link(linked.folder, linked.link));
        listener = removeWith(linked.link + QLatin1Char('/') + name, true);
        EXPECT_EQ(listener.success, linked.local) << name.toStdString();
        EXPECT_EQ(QFile::exists(volumeTrash + QLatin1Char('/') + name), linked.local) << name.toStdString();
        EXPECT_FALSE(existsWithoutFollowing(trash() + QLatin1Char('/') + name)) << name.toStdString();
        EXPECT_EQ(QFile::exists(linked.folder + QLatin1Char('/') + name), !linked.local) << name.toStdString();
        if (!linked.local) {
            ASSERT_TRUE(listener.lastError);
            EXPECT_EQ(listener.lastError->code(), ENOTSUP);
        }
    }
}

TEST(FileRemoverTest, WhatIsInTheTrashIsToldByTheRealPlace)
{
    // A link in the Trash leads to a folder outside it: its file is not in
    // the Trash yet, and goes there. A link outside leads into the Trash:
    // its file is there already, and stays where it is.
    const QString outside = caches() + QStringLiteral("/com.example.linked");
    const QString inTrash = trash() + QStringLiteral("/Old Folder");
    RemovalTest::writeFile(outside + QStringLiteral("/kept-outside.txt"));
    RemovalTest::writeFile(inTrash + QStringLiteral("/already-there.txt"));
    const QString linkInTrash = trash() + QStringLiteral("/Link Out");
    const QString linkOutside = caches() + QStringLiteral("/com.example.link-in");
    ASSERT_EQ(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(linkInTrash).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(inTrash).constData(), QFile::encodeName(linkOutside).constData()), 0);

    auto listener = removeWith(linkInTrash + QStringLiteral("/kept-outside.txt"), true);
    EXPECT_TRUE(listener.success);
    EXPECT_FALSE(existsWithoutFollowing(outside + QStringLiteral("/kept-outside.txt")));
    EXPECT_TRUE(existsWithoutFollowing(trash() + QStringLiteral("/kept-outside.txt")));

    listener = removeWith(linkOutside + QStringLiteral("/already-there.txt"), true);
    EXPECT_TRUE(listener.success);
    EXPECT_TRUE(existsWithoutFollowing(inTrash + QStringLiteral("/already-there.txt")));
    EXPECT_FALSE(existsWithoutFollowing(trash() + QStringLiteral("/already-there.txt")));

    for (const QString& path : { outside, inTrash, linkInTrash, linkOutside, trash() + "/kept-outside.txt" })
        Platform::FileManager::defaultManager().removeItemAtPath(path);
}

TEST(FileRemoverTest, APathThatCannotReachItsFileIsNoSuccess)
{
    // A name whose bytes are not UTF-8 reads as text with a replacement
    // character, which names nothing on disk.
    QDir().mkpath(caches());
    const QByteArray raw = QFile::encodeName(caches()) + "/Caf\xe9.cache";
    FILE* file = fopen(raw.constData(), "w");
    ASSERT_TRUE(file);
    fclose(file);
    const QString spelled = QFile::decodeName(raw);
    ASSERT_TRUE(spelled.contains(QChar::ReplacementCharacter));
    for (const bool toTrash : { true, false }) {
        const auto listener = removeWith(spelled, toTrash);
        EXPECT_FALSE(listener.success) << toTrash;
        ASSERT_TRUE(listener.lastError);
        EXPECT_EQ(listener.lastError->code(), EILSEQ);
    }
    EXPECT_EQ(access(raw.constData(), F_OK), 0) << "the file is still there";
    // A name with a real replacement character is an ordinary name.
    const QString real = caches() + QStringLiteral("/real \uFFFD name");
    RemovalTest::writeFile(real);
    EXPECT_TRUE(removeWith(real, false).success);
    EXPECT_FALSE(existsWithoutFollowing(real));
    EXPECT_TRUE(removeWith(caches() + QStringLiteral("/gone \uFFFD"), false).success) << "missing is missing";
}

TEST(FileRemoverTest, APathHoldingANulCharacterRemovesNothing)
{
    // No name on disk holds a NUL, but text may (a string read from a
    // binary property list); on its way to the kernel the path ends there,
    // and would name the folder before it or a file of that folder.
    const QString documents = home() + QStringLiteral("/Documents");
    const QString letter = documents + QStringLiteral("/Letter.txt");
    const QString cache = caches() + QStringLiteral("/com.example.nul/Cache.db");
    struct Case {
        const char* name;
        QString path;
        QString kept;
    };
    const Case cases[] = {
        { "the protected folder before it", documents + QChar(0) + QStringLiteral(".old"), letter },
        { "a file of the folder before it",
            caches() + QStringLiteral("/com.example.nul") + QChar(0) + QStringLiteral("x/Cache.db"), cache },
    };
    for (const Case& c : cases) {
        for (const bool toTrash : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (toTrash ? ", to the Trash" : ", permanently"));
            RemovalTest::writeFile(letter);
            RemovalTest::writeFile(cache);
            const auto listener = removeWith(c.path, toTrash);
            EXPECT_FALSE(listener.success);
            EXPECT_TRUE(existsWithoutFollowing(c.kept));
        }
    }
}

TEST(FileRemoverTest, AFileWhoseRealFolderCannotBeNamedStays)
{
    // A link in the Mac's folders leads to a folder outside them whose real
    // path is longer than the kernel names (PATH_MAX): the path checks cannot
    // be made on its real place, so nothing there is touched.
    const QString outside = QStringLiteral("/dev/shm/deep");
    // What an earlier run in this process left.
    removeTreeAt(AT_FDCWD, QFile::encodeName(outside).constData());
    const QString level = QString(200, QLatin1Char('d'));
    QString firstHalf;
    QString secondHalf;
    for (int i = 0; i < 12; ++i) {
        firstHalf += (i ? QStringLiteral("/") : QString()) + level;
        secondHalf += QLatin1Char('/') + level;
    }
    ASSERT_TRUE(QDir().mkpath(outside));
    int fd = open(QFile::encodeName(outside).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 24; ++i) {
        ASSERT_EQ(mkdirat(fd, QFile::encodeName(level).constData(), 0755), 0);
        const int next = openat(fd, QFile::encodeName(level).constData(), O_RDONLY | O_DIRECTORY);
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    // "half" leads through the first twelve levels; the link through the rest.
    ASSERT_EQ(symlink(QFile::encodeName(firstHalf).constData(), QFile::encodeName(outside + "/half").constData()), 0);
    const QString link = caches() + QStringLiteral("/com.example.deep");
    QDir().mkpath(caches());
    ASSERT_EQ(
        symlink(QFile::encodeName(outside + "/half" + secondHalf).constData(), QFile::encodeName(link).constData()), 0);
    const QString victim = link + QStringLiteral("/victim");
    for (const bool toTrash : { true, false }) {
        SCOPED_TRACE(toTrash ? "to the Trash" : "permanently");
        const int file = openat(fd, "victim", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        close(file);
        const auto listener = removeWith(victim, toTrash);
        EXPECT_FALSE(listener.success);
        ASSERT_TRUE(listener.lastError);
        EXPECT_EQ(listener.lastError->code(), EPERM);
        EXPECT_TRUE(existsWithoutFollowing(victim));
    }
    close(fd);
    removeTreeAt(AT_FDCWD, QFile::encodeName(outside).constData());
}

TEST(FileRemoverTest, AFileBehindAFolderThatMayNotBeSearchedIsNoSuccess)
{
    // The folder can be listed but not searched: whether its file is there
    // cannot be known, so it cannot count as removed.
    const QString folder = caches() + QStringLiteral("/com.unsearchable");
    const QString file = folder + QStringLiteral("/Cache.db");
    RemovalTest::writeFile(file);
    const QByteArray native = QFile::encodeName(folder);
    ASSERT_EQ(chmod(native.constData(), 0644), 0);
    for (const bool toTrash : { true, false }) {
        const auto listener = removeWith(file, toTrash);
        EXPECT_EQ(listener.reports, 1);
        EXPECT_FALSE(listener.success) << toTrash;
        ASSERT_TRUE(listener.lastError) << toTrash;
        EXPECT_EQ(listener.lastError->code(), EACCES);
    }
    ASSERT_EQ(chmod(native.constData(), 0755), 0);
    EXPECT_TRUE(existsWithoutFollowing(file)) << "the file is still there";
    // Once the folder may be searched again, the same file goes.
    EXPECT_TRUE(removeWith(file, false).success);
    EXPECT_FALSE(existsWithoutFollowing(file));
}

namespace {

// Removes the entry itself, as another program would, once the remover has
// looked it up and asks in which mode to act.
class RacingListener : public Listener {
public:
    RacingListener(bool toTrash, QString path)
        : Listener(toTrash)
        , m_path(std::move(path))
    {
    }
    bool isNeedRemoveToTrash() const override
    {
        QDir(m_path).removeRecursively();
        QFile::remove(m_path);
        return Listener::isNeedRemoveToTrash();
    }

private:
    QString m_path;
};

} // namespace

TEST(FileRemoverTest, AnEntryThatAnotherProgramRemovesFirstIsDoneInBothModes)
{
    // Found, then gone before the move or the deletion: what the user
    // asked for has come about, so it is no failure; and an entry that is
    // still there when the deletion fails is one.
    const QString file = caches() + QStringLiteral("/com.racing/Cache.db");
    const QString folder = caches() + QStringLiteral("/com.racing.folder");
    for (const bool toTrash : { true, false }) {
        for (const QString& path : { file, folder }) {
            RemovalTest::writeFile(path == folder ? folder + QStringLiteral("/inner/data") : path);
            auto listener = std::make_shared<RacingListener>(toTrash, path);
            UnifiedFileRemover::GetInstance().removeItem(std::make_shared<TestFileItem>(path), listener);
            EXPECT_EQ(listener->reports, 1);
            EXPECT_TRUE(listener->success) << toTrash << " " << path.toStdString();
            EXPECT_FALSE(listener->lastError) << toTrash << " " << path.toStdString();
            EXPECT_FALSE(existsWithoutFollowing(path));
            EXPECT_FALSE(existsWithoutFollowing(trash() + QStringLiteral("/") + QFileInfo(path).fileName()));
        }
    }
    const QString locked = caches() + QStringLiteral("/com.racing.locked/inner/file");
    RemovalTest::writeFile(locked);
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, Platform::FileFlags::UserImmutable));
    const auto listener = removeWith(QFileInfo(QFileInfo(locked).path()).path(), false);
    EXPECT_FALSE(listener.success);
    EXPECT_TRUE(existsWithoutFollowing(locked));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, 0));
}

TEST(FileRemoverTest, OnlyFailedFilesThatARetryCanHelpAreOffered)
{
    using namespace RelatedFilesTest;
    // Two files that only the retry could help with (a locked one, and one
    // in a read-only folder) and a Dock icon.
    const QString folder = caches() + QStringLiteral("/readonly");
    RemovalTest::writeFile(folder + QStringLiteral("/inner"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString locked = caches() + QStringLiteral("/locked");
    RemovalTest::writeFile(locked);
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, Platform::FileFlags::UserImmutable));
    const QString app = QStringLiteral("/Applications/Locked.app");
    RemovalTest::writeFile(app + QStringLiteral("/Contents/Info.plist"),
        Platform::PropertyList::toData(
            QVariantMap { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.locked") } },
            Platform::PropertyList::Format::Xml));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(app, Platform::FileFlags::UserImmutable));
    const auto info = [](const QString& path) {
        return UnifiedRemoveErrorInfo::initWithItem(std::make_shared<TestFileItem>(path), std::nullopt);
    };
    const auto dock = UnifiedRemoveErrorInfo::initWithItem(std::make_shared<DockIcon>(), std::nullopt);

    auto listener = std::make_shared<CheckListener>(true, false);
    int completions = 0;
    UnifiedFileRemover::GetInstance().checkNotRemovedItems(
        { info(folder + QStringLiteral("/inner")), dock, info(locked) }, listener, [&] { ++completions; });
    EXPECT_EQ(listener->questions, std::vector<bool> { false }) << "asked once, not only applications";
    EXPECT_EQ(completions, 1);

    // A bundle is a folder, retried only when it is to be deleted.
    listener = std::make_shared<CheckListener>(true, true);
    UnifiedFileRemover::GetInstance().checkNotRemovedItems({ info(app), dock }, listener, [&] { ++completions; });
    EXPECT_TRUE(listener->questions.empty()) << "a folder is not moved to the Trash by the retry";
    EXPECT_EQ(completions, 2);
    listener = std::make_shared<CheckListener>(false, true);
    UnifiedFileRemover::GetInstance().checkNotRemovedItems({ info(app), dock }, listener, [&] { ++completions; });
    EXPECT_EQ(listener->questions, std::vector<bool> { true }) << "only an application failed";
    // Allowed, the retry runs and completes later.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return completions == 3; }, 60));

    // Nothing the retry could help with: no question at all.
    RemovalTest::writeFile(caches() + QStringLiteral("/plain"));
    listener = std::make_shared<CheckListener>(true, true);
    UnifiedFileRemover::GetInstance().checkNotRemovedItems(
        { dock, info(caches() + QStringLiteral("/plain")), info(QStringLiteral("/Volumes/Archive/Notes.txt")) },
        listener, [&] { ++completions; });
    EXPECT_TRUE(listener->questions.empty());
    EXPECT_EQ(completions, 4);
    // The same plain file may be retried when it is to be deleted.
    listener = std::make_shared<CheckListener>(false, false);
    UnifiedFileRemover::GetInstance().checkNotRemovedItems(
        { info(caches() + QStringLiteral("/plain")) }, listener, [&] { ++completions; });
    EXPECT_EQ(listener->questions.size(), 1u);
    EXPECT_EQ(completions, 5);

    EXPECT_TRUE(UnifiedFileRemover::isOnlyAppsIn({}));
    EXPECT_TRUE(UnifiedFileRemover::isOnlyAppsIn(
        { RootFileRemoveItem::initWithFileItem(std::make_shared<TestFileItem>(QString()), dock) }));
    Platform::FileFlags::setFlagsAtPath(locked, 0);
    Platform::FileFlags::setFlagsAtPath(app, 0);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FileRemoverTest, TheRemovalLogOfARunInBothModes)
{
    using namespace RelatedFilesTest;
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    const auto notes = TestApp::make(QStringLiteral("bi:com.example.notes"));
    const QString bundle = QStringLiteral("/Applications/Notes.app");
    const QString cache = home() + QStringLiteral("/Library/Caches/com.example.notes");
    const QString logs = home() + QStringLiteral("/Library/Logs/Notes \"beta\"");
    const QString onVolume = QStringLiteral("/Volumes/Backup/Notes Archive");
    const QString kept = QStringLiteral("/Volumes/Archive/Notes.txt");
    QStringList written;
    for (const bool permanently : { false, true }) {
        RemovalTest::writeFile(bundle + QStringLiteral("/Contents/Info.plist"));
        RemovalTest::writeFile(cache + QStringLiteral("/cache.db"));
        RemovalTest::writeFile(logs);
        RemovalTest::writeFile(onVolume + QStringLiteral("/2024.notes"));
        // A name already taken in the Trash.
        RemovalTest::writeFile(trash() + QStringLiteral("/Notes.app/old"));
        // Found afresh, as by a new scan: the files are new ones.
        AppDependencyItemGenerator::GetInstance().clearCache();
        UnifiedRemover::Items items;
        for (const QString& path : { bundle, cache, logs, onVolume, kept }) {
            const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 8));
            ASSERT_TRUE(item) << path.toStdString();
            notes->list()->addDependencyItem(item, QStringLiteral("Caches"));
            items.push_back(item);
        }
        EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(permanently), items, nullptr), 1);
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return logFiles().size() == written.size() + 1; }, 10));
        for (const QString& file : logFiles()) {
            if (!written.contains(file))
                written.append(file);
        }
        QFile file(logFolder() + QLatin1Char('/') + written.last());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QRegularExpression(QStringLiteral(R"("date": "[^"]*")")), QStringLiteral(R"("date": "@DATE@")"));
        text.replace(QString(home()).replace(QLatin1Char('/'), QStringLiteral("\\/")), QStringLiteral("@HOME@"));
        const QString application = NSBundleInfo::appNameWithReleaseAndBuildNumber(*Platform::Bundle::mainBundle());
        const QString uid = QString::number(getuid());
        const QString expected = permanently ? QStringLiteral(R"({
  "application": "%1",
  "date": "@DATE@",
  "changes": {
    "bi:com.example.notes": {
      "removed": [
        "\/Applications\/Notes.app",
        "@HOME@\/Library\/Caches\/com.example.notes",
        "@HOME@\/Library\/Logs\/Notes \"beta\"",
        "\/Volumes\/Backup\/Notes Archive"
      ]
    }
  }
})")
                                                   .arg(application)
                                             : QStringLiteral(R"({
  "application": "%1",
  "date": "@DATE@",
  "changes": {
    "bi:com.example.notes": {
      "moved to trash": [
        {
          "path in trash": "@HOME@\/.Trash\/Notes 2.app",
          "original path": "\/Applications\/Notes.app"
        },
        {
          "path in trash": "@HOME@\/.Trash\/com.example.notes",
          "original path": "@HOME@\/Library\/Caches\/com.example.notes"
        },
        {
          "path in trash": "@HOME@\/.Trash\/Notes \"beta\"",
          "original path": "@HOME@\/Library\/Logs\/Notes \"beta\""
        },
        {
          "path in trash": "\/Volumes\/Backup\/.Trashes\/%2\/Notes Archive",
          "original path": "\/Volumes\/Backup\/Notes Archive"
        }
      ]
    }
  }
})")
                                                   .arg(application, uid);
        EXPECT_EQ(text.toStdString(), expected.toStdString()) << permanently;
        // Nothing else moved: the file on the read-only volume stayed.
        EXPECT_TRUE(QFile::exists(kept));
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
    EXPECT_EQ(written.size(), 2);
}

// A run long enough for several short runs of the engine, whose log looks
// at the files moved while the run goes on: a file listed twice, a folder
// with a file inside, files listed before their folder, and a file that
// stays (on a read-only volume). The log names every file that went, where
// it went, and no other.
TEST(FileRemoverTest, TheLogOfALongRunNamesEveryFileWhereItWent)
{
    using namespace RelatedFilesTest;
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    const auto notes = TestApp::make(QStringLiteral("bi:com.example.notes"));
    const QString root = caches() + QStringLiteral("/com.example.long");
    const QString folderFirst = root + QStringLiteral("/folder first");
    const QString inside = folderFirst + QStringLiteral("/inside.db");
    const QString folderLast = root + QStringLiteral("/folder last");
    const QString twice = root + QStringLiteral("/listed twice.txt");
    const QString kept = QStringLiteral("/Volumes/Archive/Notes.txt");
    QStringList paths;
    for (int i = 0; i < 300; ++i)
        paths << root + QStringLiteral("/file %1").arg(i);
    RemovalTest::writeFile(inside);
    RemovalTest::writeFile(twice);
    for (const QString& path : paths)
        RemovalTest::writeFile(path);
    QStringList lastFiles;
    for (int i = 0; i < 5; ++i) {
        lastFiles << folderLast + QStringLiteral("/last %1").arg(i);
        RemovalTest::writeFile(lastFiles.last());
    }
    QStringList listed { twice, folderFirst };
    listed << paths.mid(0, 150) << twice << kept << paths.mid(150) << lastFiles << folderLast;
    UnifiedRemover::Items items;
    for (const QString& path : listed) {
        const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 8));
        ASSERT_TRUE(item) << path.toStdString();
        notes->list()->addDependencyItem(item, QStringLiteral("Caches"));
        items.push_back(item);
    }
    const QStringList before = logFiles();
    EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(false), items, nullptr), 1);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return logFiles().size() == before.size() + 1; }, 10));
    QString name;
    for (const QString& file : logFiles()) {
        if (!before.contains(file))
            name = file;
    }
    QFile file(logFolder() + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject group = QJsonDocument::fromJson(file.readAll())
                                  .object()[QStringLiteral("changes")]
                                  .toObject()[QStringLiteral("bi:com.example.notes")]
                                  .toObject();
    EXPECT_FALSE(group.contains(QStringLiteral("removed")));
    QMap<QString, QString> logged;
    for (const QJsonValue& record : group[QStringLiteral("moved to trash")].toArray()) {
        logged.insert(record.toObject()[QStringLiteral("original path")].toString(),
            record.toObject()[QStringLiteral("path in trash")].toString());
    }
    QMap<QString, QString> expected;
    for (const QString& path : paths + lastFiles + QStringList { twice, folderFirst, folderLast })
        expected.insert(path, trash() + QLatin1Char('/') + QFileInfo(path).fileName());
    EXPECT_EQ(logged.size(), expected.size());
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry) {
        EXPECT_EQ(logged.value(entry.key()).toStdString(), entry.value().toStdString()) << entry.key().toStdString();
        EXPECT_TRUE(existsWithoutFollowing(entry.value())) << entry.value().toStdString();
    }
    EXPECT_TRUE(existsWithoutFollowing(trash() + QStringLiteral("/folder first/inside.db")));
    EXPECT_FALSE(logged.contains(kept));
    EXPECT_TRUE(QFile::exists(kept));
    Platform::FileManager::defaultManager().removeItemAtPath(trash());
    Platform::FileManager::defaultManager().removeItemAtPath(root);
}

// Two removals at once (the main window's and the helper's review, or a
// run still in its privileged retry when the next starts): each writes its
// own log, with every file it removed, whichever ends first.
TEST(FileRemoverTest, TwoRunsAtOnceEachLogEveryFileTheyRemoved)
{
    using namespace RelatedFilesTest;
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    const auto notes = TestApp::make(QStringLiteral("bi:com.example.notes"));
    const auto related = [&](const QString& path) {
        RemovalTest::writeFile(path);
        const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 8));
        notes->list()->addDependencyItem(item, QStringLiteral("Caches"));
        return item;
    };
    const QString first = caches() + QStringLiteral("/com.example.notes.first");
    const QString second = caches() + QStringLiteral("/com.example.notes.second");
    const QStringList before = logFiles();
    // The first run holds at its first item while the second runs whole.
    const auto gate = std::make_shared<TestFileItem>(caches() + QStringLiteral("/gate"));
    RemovalTest::writeFile(gate->getUnifiedRemoveFileItemPath());
    gate->closeGate();
    int firstCompletions = 0;
    const auto firstRun = UnifiedRemover::initWithPermanentlyFlag(false);
    firstRun->removeItems({ gate, related(first) }, nullptr, [&] { ++firstCompletions; });
    ASSERT_TRUE(gate->waitUntilStarted());
    EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(true), { related(second) }, nullptr), 1);
    gate->openGate();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return firstCompletions == 1; }, 30));
    EXPECT_FALSE(existsWithoutFollowing(first));
    EXPECT_FALSE(existsWithoutFollowing(second));

    // Each path in exactly one of the new logs.
    Platform::RunLoop::runUntil([&] { return logFiles().size() >= before.size() + 2; }, 10);
    QMap<QString, int> logsOf;
    for (const QString& name : logFiles()) {
        if (before.contains(name))
            continue;
        QFile file(logFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\/"), QStringLiteral("/"));
        for (const QString& path : { first, second })
            logsOf[path] += text.contains(QLatin1Char('"') + path + QLatin1Char('"')) ? 1 : 0;
    }
    EXPECT_EQ(logsOf.value(first), 1) << "the run that began first";
    EXPECT_EQ(logsOf.value(second), 1) << "the run that began second";
    Platform::FileManager::defaultManager().removeItemAtPath(trash());
}

TEST(FileRemoverTest, AFolderSwappedForALinkDuringARunIsNotFollowed)
{
    // Two files of one folder removed in one run; between them the folder
    // becomes a link to a folder elsewhere that holds a file of the same
    // name. The second removal acts on the folder opened for the first,
    // never on the file elsewhere.
    const QString folder = caches() + QStringLiteral("/com.example.swap");
    const QString moved = caches() + QStringLiteral("/com.example.swap moved");
    const QString elsewhere = home() + QStringLiteral("/Documents/Swap Target");
    for (const bool toTrash : { true, false }) {
        SCOPED_TRACE(toTrash ? "to the Trash" : "permanently");
        Platform::FileManager::defaultManager().removeItemAtPath(folder);
        Platform::FileManager::defaultManager().removeItemAtPath(moved);
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        RemovalTest::writeFile(folder + QStringLiteral("/one.txt"));
        RemovalTest::writeFile(folder + QStringLiteral("/two.txt"));
        RemovalTest::writeFile(elsewhere + QStringLiteral("/two.txt"));
        {
            UnifiedFileRemover::RunScope run;
            EXPECT_TRUE(removeWith(folder + QStringLiteral("/one.txt"), toTrash).success);
            ASSERT_TRUE(QDir().rename(folder, moved));
            ASSERT_TRUE(QFile::link(elsewhere, folder));
            EXPECT_TRUE(removeWith(folder + QStringLiteral("/two.txt"), toTrash).success);
        }
        EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/two.txt"))) << "the file elsewhere stays";
        EXPECT_FALSE(existsWithoutFollowing(moved + QStringLiteral("/two.txt")))
            << "the file of the opened folder went";
        EXPECT_EQ(QFile::exists(trash() + QStringLiteral("/two.txt")), toTrash);
        QFile::remove(folder);
    }
    Platform::FileManager::defaultManager().removeItemAtPath(moved);
    Platform::FileManager::defaultManager().removeItemAtPath(elsewhere);
}

TEST(FileRemoverTest, ARunThatFindsItsFoldersChangedStillChecksEachFile)
{
    // One run: a file locked after its folder was opened stays; a Trash
    // removed as a whole after the first move is made again; a folder
    // removed and made again is looked at afresh, so its new file goes.
    const QString folder = caches() + QStringLiteral("/com.example.run");
    Platform::FileManager::defaultManager().removeItemAtPath(trash());
    for (const char* name : { "/a.txt", "/b.txt", "/c.txt" })
        RemovalTest::writeFile(folder + QLatin1String(name));
    UnifiedFileRemover::RunScope run;
    EXPECT_TRUE(removeWith(folder + QStringLiteral("/a.txt"), true).success);
    ASSERT_TRUE(
        Platform::FileFlags::setFlagsAtPath(folder + QStringLiteral("/b.txt"), Platform::FileFlags::UserImmutable));
    const auto locked = removeWith(folder + QStringLiteral("/b.txt"), true);
    EXPECT_FALSE(locked.success);
    ASSERT_TRUE(locked.lastError);
    EXPECT_EQ(locked.lastError->code(), EPERM);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/b.txt")));
    ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(trash()));
    EXPECT_TRUE(removeWith(folder + QStringLiteral("/c.txt"), true).success);
    EXPECT_TRUE(QFile::exists(trash() + QStringLiteral("/c.txt")));
    Platform::FileFlags::setFlagsAtPath(folder + QStringLiteral("/b.txt"), 0);
    ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(folder));
    RemovalTest::writeFile(folder + QStringLiteral("/d.txt"));
    EXPECT_TRUE(removeWith(folder + QStringLiteral("/d.txt"), false).success);
    EXPECT_FALSE(existsWithoutFollowing(folder + QStringLiteral("/d.txt")));
    Platform::FileManager::defaultManager().removeItemAtPath(folder);
}

TEST(FileRemoverTest, FoldersThatAreNeverAnApplicationsAreRefusedWithTheirReason)
{
    // The keychains, the mail, the files kept in the cloud and the fonts as
    // a whole, and the system's Library; a font inside goes.
    const QString library = home() + QStringLiteral("/Library");
    const QStringList refused = { library + QStringLiteral("/Keychains"), library + QStringLiteral("/Mail"),
        library + QStringLiteral("/Mobile Documents"), library + QStringLiteral("/Fonts"),
        QStringLiteral("/System/Library") };
    const QString font = library + QStringLiteral("/Fonts/Notes Sans.ttf");
    for (const bool toTrash : { true, false }) {
        SCOPED_TRACE(toTrash ? "to the Trash" : "permanently");
        for (const QString& folder : refused)
            RemovalTest::writeFile(folder + QStringLiteral("/kept"));
        RemovalTest::writeFile(font);
        for (const QString& folder : refused) {
            const Listener refusal = removeWith(folder, toTrash);
            EXPECT_FALSE(refusal.success) << folder.toStdString();
            EXPECT_EQ(refusal.lastError ? refusal.lastError->code() : 0, EPERM) << folder.toStdString();
        }
        for (const QString& folder : refused)
            EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/kept"))) << folder.toStdString();
        EXPECT_TRUE(removeWith(font, toTrash).success);
        EXPECT_FALSE(QFile::exists(font));
    }
    Platform::FileManager::defaultManager().removeItemAtPath(trash());
}

} // namespace FileRemoverTestFile
