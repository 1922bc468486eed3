#include <gtest/gtest.h>

#include "PlatformTestUtil.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RemovalSession.h"
#include "Platform/Foundation/Trash.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#include <unistd.h>

namespace RemovalSessionTestFile {

using Platform::RemovalSession;
using PlatformTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Applications/SessionTest");

} // namespace

TEST(RemovalSessionTest, AnEntryIsNamedByItsFoldersRealPath)
{
    const QString folder = kRoot + QStringLiteral("/Folder");
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/file"), "x"));
    ASSERT_TRUE(writeFile(QStringLiteral("/private/tmp/SessionTest/file"), "x"));
    const QString link = kRoot + QStringLiteral("/Link");
    const QString linkToLink = kRoot + QStringLiteral("/LinkToLink");
    ASSERT_EQ(symlink(folder.toUtf8().constData(), link.toUtf8().constData()), 0);
    ASSERT_EQ(symlink("Link", linkToLink.toUtf8().constData()), 0);
    const struct {
        QString path;
        QString canonical;
    } cases[] = {
        { folder + QStringLiteral("/file"), folder + QStringLiteral("/file") },
        { folder + QStringLiteral("/file/"), folder + QStringLiteral("/file") },
        { link + QStringLiteral("/file"), folder + QStringLiteral("/file") },
        { linkToLink + QStringLiteral("/file"), folder + QStringLiteral("/file") },
        { folder + QStringLiteral("/../Folder/file"), folder + QStringLiteral("/file") },
        { folder + QStringLiteral("/./file"), folder + QStringLiteral("/file") },
        // "/tmp" is a link to "private/tmp".
        { QStringLiteral("/tmp/SessionTest/file"), QStringLiteral("/private/tmp/SessionTest/file") },
        { QStringLiteral("/Applications"), QStringLiteral("/Applications") },
    };
    for (const auto& c : cases) {
        // A session of its own each, and one for all: the open folder is
        // kept from one entry to the next of the same folder path.
        RemovalSession alone;
        const RemovalSession::Entry entry = alone.lookUp(c.path);
        EXPECT_TRUE(entry.exists()) << c.path.toStdString();
        EXPECT_EQ(entry.canonicalPath(), c.canonical) << c.path.toStdString();
    }
    RemovalSession shared;
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(shared.lookUp(c.path).canonicalPath(), c.canonical) << c.path.toStdString();
    }
    ASSERT_TRUE(QDir(kRoot).removeRecursively());
    ASSERT_TRUE(QDir(QStringLiteral("/private/tmp/SessionTest")).removeRecursively());
}

TEST(RemovalSessionTest, APathHoldingANulNamesNothingForEveryCaller)
{
    // Cut at the NUL the path would name the folder before it, or a file of
    // that folder: the Trash and the file manager refuse it too.
    const QString folder = kRoot + QStringLiteral("/Kept");
    const QString file = folder + QStringLiteral("/file");
    ASSERT_TRUE(writeFile(file, "x"));
    const QString paths[] = {
        folder + QChar(0) + QStringLiteral(".old"),
        folder + QChar(0) + QStringLiteral("x/file"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        RemovalSession session;
        const RemovalSession::Entry entry = session.lookUp(path);
        EXPECT_FALSE(entry.exists());
        EXPECT_EQ(entry.error, EINVAL);
        Platform::Error error;
        EXPECT_FALSE(Platform::Trash::trashItemAtPath(path, nullptr, &error));
        EXPECT_FALSE(Platform::FileManager::defaultManager().removeItemAtPath(path, &error));
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    ASSERT_TRUE(QDir(kRoot).removeRecursively());
}

TEST(RemovalSessionTest, AFolderOpenedAheadServesOnlyTheSessionItWasOpenedIn)
{
    // A folder opened ahead of its entry is taken as if kept from an
    // earlier entry: a link put in its place afterwards cannot redirect the
    // look-up. One opened before the session began is opened afresh (its
    // listing may be older than the session's short time), and the link
    // is refused.
    const QString decoy = kRoot + QStringLiteral("/Decoy");
    for (const bool withinTheSession : { true, false }) {
        SCOPED_TRACE(withinTheSession ? "opened within the session" : "opened before the session");
        // A folder of its own each: a folder examined a moment ago is known.
        const QString folder = kRoot + (withinTheSession ? QStringLiteral("/Within") : QStringLiteral("/Before"));
        const QString file = folder + QStringLiteral("/file");
        ASSERT_TRUE(writeFile(file, "examined"));
        ASSERT_TRUE(writeFile(decoy + QStringLiteral("/file"), "decoy"));
        const Platform::ExaminedPlace examined = Platform::ExaminedPlace::examine(file);
        ASSERT_TRUE(examined.entryFound);
        std::optional<RemovalSession> session;
        if (withinTheSession)
            session.emplace();
        std::shared_ptr<const RemovalSession::Folder> ahead = RemovalSession::prepareFolder(folder);
        ASSERT_TRUE(ahead);
        if (!session)
            session.emplace();
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" moved")));
        ASSERT_EQ(symlink(decoy.toUtf8().constData(), folder.toUtf8().constData()), 0);
        session->offerFolder(std::move(ahead));
        const RemovalSession::Entry entry = session->lookUp(file, &examined);
        EXPECT_EQ(entry.error, withinTheSession ? 0 : ELOOP);
    }
    ASSERT_TRUE(QDir(kRoot).removeRecursively());
}

TEST(RemovalSessionTest, AFoldersListingConfirmsOnlyItsOwnEntriesAfterOthersWentBefore)
{
    // The entry examined in Second was a second name of First's file; it
    // has been replaced since by a file of its own. First's listing, read
    // and let go just before, names that file by the same name with the
    // examined identity: Second's listing alone speaks for Second. A
    // folder of a few entries and one of many (whose listing is hashed).
    for (const int entriesOfFirst : { 1, 40 }) {
        SCOPED_TRACE(entriesOfFirst);
        // Folders of their own each: a folder examined a moment ago is known.
        const QString first = kRoot + QStringLiteral("/First %1").arg(entriesOfFirst);
        const QString second = kRoot + QStringLiteral("/Second %1").arg(entriesOfFirst);
        ASSERT_TRUE(writeFile(first + QStringLiteral("/file"), "first"));
        for (int i = 1; i < entriesOfFirst; ++i)
            ASSERT_TRUE(writeFile(first + QStringLiteral("/other %1").arg(i), "other"));
        ASSERT_TRUE(QDir().mkpath(second));
        const QString secondFile = second + QStringLiteral("/file");
        ASSERT_EQ(link((first + QStringLiteral("/file")).toUtf8().constData(), secondFile.toUtf8().constData()), 0);
        const Platform::ExaminedPlace examined = Platform::ExaminedPlace::examine(secondFile);
        ASSERT_TRUE(examined.entryFound);
        ASSERT_EQ(unlink(secondFile.toUtf8().constData()), 0);
        ASSERT_TRUE(writeFile(secondFile, "second"));
        {
            RemovalSession earlier;
            const Platform::ExaminedPlace firstFile = Platform::ExaminedPlace::examine(first + QStringLiteral("/file"));
            EXPECT_EQ(earlier.lookUp(first + QStringLiteral("/file"), &firstFile).error, 0);
        }
        {
            RemovalSession session;
            EXPECT_EQ(session.lookUp(secondFile, &examined).error, ESTALE);
        }
        // Examined again, the file of its own is the one confirmed.
        RemovalSession again;
        const Platform::ExaminedPlace now = Platform::ExaminedPlace::examine(secondFile);
        EXPECT_EQ(again.lookUp(secondFile, &now).error, 0);
        ASSERT_TRUE(QDir(kRoot).removeRecursively());
    }
}

} // namespace RemovalSessionTestFile
