/*
 * Runs the removal of empty folders against real folders on disk: a mixed batch in both the Trash
 * and the permanent mode, lists that leave nothing to do, and single items whose folder was filled
 * or shut off after it was found empty. makeFolders builds the batch and pairs each path with its
 * expected outcome, so the first test is a loop over that table. All tests work below the same
 * support, caches and Trash folders, but the trees they build there have different names. Several
 * cases depend on permission bits, which do not hold root back.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/EmptyFolderRemoveItem.h"
#include "Model/Removal/UnifiedEmptyFolderRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "RemovalTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace EmptyFolderRemoverTestFile {

using RemovalTest::caches;
using RemovalTest::existsWithoutFollowing;
using RemovalTest::writeFile;

namespace {

QString support()
{
    return PathsGenerator::GetInstance().buildUserApplicationSupportDirectory();
}

// One row of the batch: the label for a failed expectation, the path handed to the remover, and
// whether that path must be gone afterwards. One flag serves both modes, because a trashed folder
// leaves its old place just as a deleted one does.
struct Folder {
    const char* what;
    QString path;
    bool removed;
};

// Folders of every kind that a removal may leave behind.
std::vector<Folder> makeFolders(const QString& stem)
{
    // The stem gives each mode its own tree, so what the first pass leaves behind, such as the
    // link's target, cannot influence the second.
    const QString base = support() + QLatin1Char('/') + stem;
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    std::vector<Folder> folders {
        { "only .DS_Store and a custom icon", base + QStringLiteral("/icons"), true },
        { "nothing at all", base + QStringLiteral("/nothing"), true },
        { "the other spelling of the icon", base + QStringLiteral("/question"), true },
        { "an empty sub-folder", base + QStringLiteral("/subfolder"), false },
        { "another hidden file", base + QStringLiteral("/hidden"), false },
        { "a folder named .DS_Store", base + QStringLiteral("/folder-named"), false },
        { "an unreadable folder", base + QStringLiteral("/unreadable"), false },
        { "a link to an empty folder", base + QStringLiteral("/link"), false },
        { "a folder that is not there", base + QStringLiteral("/missing"), false },
        { "a protected folder", caches(), false },
        { "a volume", QStringLiteral("/Volumes/Backup"), false },
        { "a scan location reached through a link on the way", base + QStringLiteral("/to-home/Portable Apps"), false },
        { "a scan location that the user named through a link", base + QStringLiteral("/linked-location"), false },
        // "\xff" reads as U+FFFD: the path spells the other folder's name.
        { "a folder whose name reads as another empty folder's",
            QFile::decodeName(QFile::encodeName(base) + "/\xfftwin"), false },
        { "a scan location", home + QStringLiteral("/Portable Apps"), false },
    };
    // The base has to exist first, because mkdir creates only the last part of a path. The two raw
    // calls make different folders, named with the byte ff and with ef bf bd, that decode to the
    // same QString. Encoding that string again gives ef bf bd, so mkpath could never create the
    // first one, and the later existence check looks at the second.
    QDir().mkpath(base);
    ::mkdir((QFile::encodeName(base) + "/\xfftwin").constData(), 0755);
    ::mkdir((QFile::encodeName(base) + "/\xef\xbf\xbdtwin").constData(), 0755);
    // back() is the "a scan location" row, so that row has to stay last in the table; one added
    // after it would be created and registered in its place.
    QDir().mkpath(folders.back().path);
    ScanLocationManager::shared().addUserLocation(folders.back().path);
    QDir().mkpath(base + QStringLiteral("/linked-location"));
    // Makes to-home/Portable Apps lead to the location registered above, although the two paths
    // differ as text. Comparing strings alone would let the folder go.
    QFile::link(home, base + QStringLiteral("/to-home"));
    // The reverse case: the registered location is the link in the home folder, while the batch
    // names the real folder behind it. The stem in the link's name keeps the second pass from
    // meeting an existing link, on which QFile::link fails.
    QFile::link(base + QStringLiteral("/linked-location"), home + QStringLiteral("/Linked Apps ") + stem);
    ScanLocationManager::shared().addUserLocation(home + QStringLiteral("/Linked Apps ") + stem);
    writeFile(base + QStringLiteral("/icons/.DS_Store"));
    writeFile(base + QStringLiteral("/icons/Icon\r"));
    QDir().mkpath(base + QStringLiteral("/nothing"));
    writeFile(base + QStringLiteral("/question/Icon?"));
    writeFile(base + QStringLiteral("/subfolder/.DS_Store"));
    // The .DS_Store alone would let the folder go; the child keeps it, even though that child is
    // itself empty.
    QDir().mkpath(base + QStringLiteral("/subfolder/empty"));
    writeFile(base + QStringLiteral("/hidden/.DS_Store"));
    writeFile(base + QStringLiteral("/hidden/.secret"));
    // The name is not enough to be ignored: here it belongs to a folder, which counts as content.
    QDir().mkpath(base + QStringLiteral("/folder-named/.DS_Store"));
    QDir().mkpath(base + QStringLiteral("/unreadable"));
    // Write and search without read: the folder is in fact empty, but it cannot be listed, so its
    // emptiness cannot be established and it has to stay.
    QFile::setPermissions(base + QStringLiteral("/unreadable"), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(base + QStringLiteral("/target"));
    QFile::link(base + QStringLiteral("/target"), base + QStringLiteral("/link"));
    QDir().mkpath(caches());
    return folders;
}

QStringList pathsOf(const std::vector<Folder>& folders)
{
    QStringList paths;
    for (const Folder& folder : folders)
        paths.append(folder.path);
    return paths;
}

} // namespace

TEST(EmptyFolderRemoverTest, OnlyFoldersThatAreReallyEmptyGo)
{
    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    for (const bool permanently : { false, true }) {
        const QString stem = permanently ? QStringLiteral("deleted") : QStringLiteral("trashed");
        const auto folders = makeFolders(stem);
        bool done = false;
        UnifiedEmptyFolderRemover::initWithFolders(pathsOf(folders))->removePermanently(permanently, [&] {
            done = true;
        });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done; }, 30));
        for (const Folder& folder : folders) {
            // This row has removed set to false, which the check below reads as "still exists".
            // The folder never existed, so the row only shows that a missing path does not stop
            // the batch.
            if (QFileInfo(folder.path).fileName() == QLatin1String("missing"))
                continue;
            EXPECT_EQ(existsWithoutFollowing(folder.path), !folder.removed) << folder.what << " " << permanently;
        }
        // In the Trash mode the emptied folders are in the Trash, whole.
        EXPECT_EQ(QFile::exists(trash + QStringLiteral("/icons/Icon\r")), !permanently);
        EXPECT_TRUE(QFile::exists(support() + QLatin1Char('/') + stem + QStringLiteral("/hidden/.secret")));
        EXPECT_TRUE(QFileInfo(support() + QLatin1Char('/') + stem + QStringLiteral("/target")).isDir())
            << "a link's target is never touched";
        // The Trash is cleared between the passes. Otherwise icons from the first pass would still
        // lie there when the permanent pass expects not to find it.
        Platform::FileManager::defaultManager().removeItemAtPath(trash);
        QFile::setPermissions(support() + QLatin1Char('/') + stem + QStringLiteral("/unreadable"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST(EmptyFolderRemoverTest, NoFoldersNeedNoRun)
{
    // Three ways of having nothing to do: no list, an empty list, and a list whose only path does
    // not exist.
    for (const std::optional<QStringList>& folders :
        { std::optional<QStringList>(), std::optional<QStringList>(QStringList {}),
            std::optional<QStringList>(QStringList { caches() + QStringLiteral("/none") }) }) {
        int completions = 0;
        UnifiedEmptyFolderRemover::initWithFolders(folders)->removePermanently(true, [&] { ++completions; });
        EXPECT_EQ(completions, 1) << "called at once, before any engine could run";
        ASSERT_TRUE(TestSupport::drainMainQueue());
        EXPECT_EQ(completions, 1);
    }
}

TEST(EmptyFolderRemoverTest, AFolderBehindOneThatCannotBeSearchedIsNotTakenForGone)
{
    using namespace RelatedFilesTest;
    // Without search permission on the outer folder, a lookup below it fails with EACCES, not
    // ENOENT. The item must report that as a failure and not as a folder already gone.
    const QString outer = support() + QStringLiteral("/closed");
    const QString folder = outer + QStringLiteral("/emptied");
    RemovalTest::writeFile(folder + QStringLiteral("/.DS_Store"));
    const auto dependency = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(folder, 3));
    ASSERT_TRUE(dependency);
    const auto item = EmptyFolderRemoveItem::initWithDependencyItem(dependency);
    // Closed after the folder was found empty: whether it is still there
    // cannot be told.
    ASSERT_EQ(chmod(QFile::encodeName(outer).constData(), 0), 0);
    for (const bool toTrash : { true, false }) {
        auto recorder = std::make_shared<RemovalTest::ReportRecorder>(toTrash);
        item->removeItemWithListener(recorder);
        EXPECT_EQ(recorder->reports, 1);
        EXPECT_FALSE(recorder->success) << toTrash;
    }
    // Access has to come back before the next check, since exists() would also answer false behind
    // the closed folder.
    chmod(QFile::encodeName(outer).constData(), 0755);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.DS_Store")));
}

TEST(EmptyFolderRemoverTest, EmptinessIsCheckedAgainJustBeforeRemoval)
{
    using namespace RelatedFilesTest;
    const QString folder = support() + QStringLiteral("/late");
    RemovalTest::writeFile(folder + QStringLiteral("/.DS_Store"));
    const auto dependency = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(folder, 3));
    ASSERT_TRUE(dependency);
    const auto item = EmptyFolderRemoveItem::initWithDependencyItem(dependency);
    // A file arrives after the folder was found empty.
    RemovalTest::writeFile(folder + QStringLiteral("/arrived.txt"));
    for (const bool toTrash : { true, false }) {
        // Starts with ok true, code 0 and no item, the opposite of what is expected, so a report
        // that never arrives fails the test.
        struct Recorder : UnifiedRemoveItemListener {
            explicit Recorder(bool trash)
                : toTrash(trash)
            {
            }
            bool isNeedRemoveToTrash() const override { return toTrash; }
            void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& reported, bool success,
                const std::optional<Platform::Error>& error) override
            {
                item = reported;
                ok = success;
                code = error ? error->code() : 0;
            }
            bool toTrash;
            std::shared_ptr<UnifiedRemoveItem> item;
            bool ok = true;
            qint64 code = 0;
        };
        auto recorder = std::make_shared<Recorder>(toTrash);
        item->removeItemWithListener(recorder);
        EXPECT_FALSE(recorder->ok);
        // A rename into the Trash would succeed with files inside, so in that mode this code has
        // to come from a check made before the move.
        EXPECT_EQ(recorder->code, ENOTEMPTY);
        EXPECT_EQ(recorder->item, item);
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/arrived.txt")));
    }

    // The deletion itself takes nothing but what let the folder count as
    // empty, and keeps what the Mac's kernel keeps.
    EXPECT_EQ(UnifiedEmptyFolderRemover::removeEmptyFolder(folder), ENOTEMPTY);
    // The refused call must notice arrived.txt before it deletes anything, or the view settings
    // would already be lost.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.DS_Store")));
    QFile::remove(folder + QStringLiteral("/arrived.txt"));
    // With arrived.txt gone the folder counts as empty again, and only the immutable flag stands
    // in the way: EPERM while it is set, 0 for success once it is cleared.
    ASSERT_TRUE(
        Platform::FileFlags::setFlagsAtPath(folder + QStringLiteral("/.DS_Store"), Platform::FileFlags::UserImmutable));
    EXPECT_EQ(UnifiedEmptyFolderRemover::removeEmptyFolder(folder), EPERM);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.DS_Store")));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(folder + QStringLiteral("/.DS_Store"), 0));
    EXPECT_EQ(UnifiedEmptyFolderRemover::removeEmptyFolder(folder), 0);
    EXPECT_FALSE(existsWithoutFollowing(folder));

    // A folder that may not go keeps its view settings and its icon.
    const QString guarded = support() + QStringLiteral("/guarded");
    RemovalTest::writeFile(guarded + QStringLiteral("/folder/.DS_Store"));
    RemovalTest::writeFile(guarded + QStringLiteral("/folder/Icon\r"));
    // Removing an entry needs write permission on its parent. The inner folder stays writable, so
    // its two files could be deleted while the folder itself could not; the refusal has to come
    // before either file is touched.
    QFile::setPermissions(guarded, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(UnifiedEmptyFolderRemover::removeEmptyFolder(guarded + QStringLiteral("/folder")), EACCES);
    EXPECT_TRUE(QFile::exists(guarded + QStringLiteral("/folder/.DS_Store")));
    EXPECT_TRUE(QFile::exists(guarded + QStringLiteral("/folder/Icon\r")));
    QFile::setPermissions(guarded, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace EmptyFolderRemoverTestFile
