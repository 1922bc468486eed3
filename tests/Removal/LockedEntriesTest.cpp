// Locks and the removal: a lock outside the selection is never taken off,
// whatever stays keeps its lock, and a locked folder lets the retry take a
// file out of it and keeps its lock.

#include "Core/FileItem.h"
#include "Core/NSErrorExtra.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/MultyStepRemoverData.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/AdministratorPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace RemovalTest;

namespace {

constexpr uint32_t kLocked = Platform::FileFlags::UserImmutable;

uint32_t flagsOf(const QString& path)
{
    return Platform::FileFlags::flagsAtPath(path).value_or(0);
}

QString bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(unreadable)");
}

std::shared_ptr<AppDependencyItem> relatedFileAt(const QString& path)
{
    return AppDependencyItemGenerator::GetInstance().createWithDepItem(
        DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), 8));
}

// One try of the removal job over related files, with the unlock before
// the items and the lock again after them; answers the failed paths.
std::optional<QStringList> removeThroughTheTry(const QStringList& paths, bool permanently)
{
    MultyStepRemoverData::Items items;
    for (const QString& path : paths)
        items.push_back(relatedFileAt(path));
    QObject window;
    auto data = MultyStepRemoverData::init();
    data->windowForFinderAlert = &window;
    data->unifiedRemoverUsePermanentRemoveForFiles = permanently;
    data->unifiedRemoverItems = items;
    const auto remover = MultyStepRemover::init();
    bool completed = false;
    remover->startUsing(data, [&completed] { completed = true; });
    if (!Platform::RunLoop::runUntil([&] { return completed; }, 60.0) || !remover->notRemovedInfo())
        return std::nullopt;
    QStringList failed;
    for (const auto& info : *remover->notRemovedInfo())
        failed << std::dynamic_pointer_cast<AppDependencyItem>(info->item())->getPath();
    return failed;
}

void clearFlags(const QStringList& paths)
{
    for (const QString& path : paths)
        setFlagsAsRoot(path, 0);
}

} // namespace

TEST(LockedEntriesTest, AFileWithOtherNamesKeepsItsLockUnderThemAndIsReportedNotRemoved)
{
    // The lock is the file's, under every name: taking it off one name to
    // remove that name would leave the others unlocked for good.
    const QString kept = QStringLiteral("/Users/Shared/keep/note.txt");
    writeFile(kept, QByteArrayLiteral("shared bytes"));
    const QString single = caches() + QStringLiteral("/com.example.single/locked.txt");
    struct Case {
        const char* name;
        bool permanently;
        bool throughTheTry;
    };
    const Case cases[] = {
        { "deleted, with the administrator's retry", true, false },
        { "deleted through the try", true, true },
        { "to the Trash through the try, with its unlock and lock again", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(kept, kLocked));
        const QString link = caches() + QStringLiteral("/com.example.linked/N/link.txt");
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(link).constData()), 0);
        // A locked file of one name goes as before.
        writeFile(single, QByteArrayLiteral("alone"));
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(single, kLocked));
        AppDependencyItemGenerator::GetInstance().clearCache();

        std::optional<Platform::Error> error;
        if (c.throughTheTry) {
            const auto failed = removeThroughTheTry({ link, single }, c.permanently);
            ASSERT_TRUE(failed);
            EXPECT_EQ(*failed, QStringList { link });
        } else {
            const auto item = std::make_shared<TestFileItem>(link);
            const auto alone = std::make_shared<TestFileItem>(single);
            EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(true), { item, alone }, nullptr, 60), 1);
            EXPECT_EQ(item->outcomes(), std::vector<bool> { false }) << "not offered to the retry";
            EXPECT_EQ(alone->outcomes(), (std::vector<bool> { false, true }));
            error = item->lastError();
            ASSERT_TRUE(error);
            EXPECT_TRUE(NSErrorExtra::isLockedFileHasOtherNamesError(*error));
            EXPECT_TRUE(error->localizedDescription().contains(QStringLiteral("“link.txt” is locked")))
                << error->localizedDescription().toStdString();
        }
        EXPECT_EQ(flagsOf(kept), kLocked) << "the name outside the selection keeps its lock";
        EXPECT_EQ(bytesOf(kept), QStringLiteral("shared bytes"));
        EXPECT_TRUE(existsWithoutFollowing(link));
        EXPECT_EQ(flagsOf(link), kLocked);
        EXPECT_FALSE(existsWithoutFollowing(single));
        // The other name goes as a name: the lock is the file's.
        ::unlink(QFile::encodeName(link).constData());
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
    clearFlags({ kept });
}

TEST(LockedEntriesTest, WhatThePermanentRetryLeavesOfALockedFolderKeepsItsLock)
{
    // The administrator's rm stops at a locked file inside, as on the Mac:
    // the folder stays, reported not removed, and locked as it was.
    const QString folder = caches() + QStringLiteral("/R3");
    const QString inner = folder + QStringLiteral("/inner.locked");
    writeFile(inner, QByteArrayLiteral("kept"));
    writeFile(folder + QStringLiteral("/plain"));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(inner, kLocked));
    struct Case {
        const char* name;
        uint32_t flags;
    };
    const Case cases[] = {
        { "uchg", Platform::FileFlags::UserImmutable },
        { "uchg and schg", Platform::FileFlags::Immutable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(setFlagsAsRoot(folder, c.flags));
        const auto item = std::make_shared<TestFileItem>(folder);
        EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(true), { item }, nullptr, 60), 1);
        EXPECT_EQ(item->outcomes(), std::vector<bool> { false });
        EXPECT_TRUE(existsWithoutFollowing(folder));
        EXPECT_EQ(flagsOf(folder), c.flags) << "the folder keeps its own lock";
        EXPECT_EQ(flagsOf(inner), kLocked);
        EXPECT_EQ(bytesOf(inner), QStringLiteral("kept"));
        EXPECT_FALSE(existsWithoutFollowing(folder + QStringLiteral("/plain")));
    }
    clearFlags({ folder, inner });
}

TEST(LockedEntriesTest, TheRetryToTheTrashTakesAFileOutOfALockedFolderThatKeepsItsLock)
{
    const struct {
        const char* name;
        QString folder;
        uint32_t flags;
    } cases[] = {
        { "on the home's volume", QStringLiteral("/Users/Shared/x"), kLocked },
        { "both flags, from another volume", QStringLiteral("/Library/Application Support/x"),
            Platform::FileFlags::Immutable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.folder + QStringLiteral("/f.txt");
        writeFile(file, QByteArrayLiteral("moved bytes"));
        writeFile(c.folder + QStringLiteral("/stays.txt"));
        ASSERT_TRUE(setFlagsAsRoot(c.folder, c.flags));
        const auto item = std::make_shared<TestFileItem>(file);
        EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(false), { item }, nullptr, 60), 1);
        EXPECT_EQ(item->outcomes(), (std::vector<bool> { false, true })) << "failed, then moved by the retry";
        EXPECT_FALSE(existsWithoutFollowing(file));
        EXPECT_EQ(bytesOf(trash() + QStringLiteral("/f.txt")), QStringLiteral("moved bytes"));
        EXPECT_EQ(flagsOf(c.folder), c.flags) << "the folder keeps its lock";
        EXPECT_TRUE(existsWithoutFollowing(c.folder + QStringLiteral("/stays.txt")));
        setFlagsAsRoot(c.folder, 0);
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
}
