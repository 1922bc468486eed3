/*
 * Checks that the remover takes an item only from the place and identity recorded when it was
 * found. Each round writes real files, builds items from them, changes the disk in between, then
 * removes and compares the listener's result, the error code and what is left on the disk. The
 * items must be built before the change, or they would describe the replacement, except where a
 * test finds a second file late on purpose. The rounds share one Trash, so each empties it first,
 * and each runs both to the Trash and permanently.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Model/Removal/UnifiedRemovedInfoCheckListener.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileManager.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

namespace RemovalWhereFoundTestFile {

using RemovalTest::caches;
using RemovalTest::existsWithoutFollowing;
using RemovalTest::writeFile;

namespace {

using RemovalTest::home;
using RemovalTest::trash;
using Listener = RemovalTest::ReportRecorder;

// A missing file reads as a text no test writes, so a comparison fails with a telling value
// instead of matching an empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The folders of one case: the selected file lies in `folder`, inside
// `above`; `decoy` is a folder elsewhere shaped alike, whose file of the
// same name the removal must never reach.
struct Places {
    QString above;
    QString folder;
    QString file;
    QString decoyAbove;
    QString decoyFile;
};

// Both trees end in "/sub/data.txt", so putting the decoy's folder in place of either the upper or
// the lower one makes the selected path lead to the decoy file. The name is part of both paths and
// keeps the cases apart.
Places placesFor(const QString& name)
{
    Places places;
    places.above = caches() + QStringLiteral("/com.example.found/") + name;
    places.folder = places.above + QStringLiteral("/sub");
    places.file = places.folder + QStringLiteral("/data.txt");
    places.decoyAbove = home() + QStringLiteral("/Documents/Decoy ") + name;
    places.decoyFile = places.decoyAbove + QStringLiteral("/sub/data.txt");
    return places;
}

// What stood at the path is moved aside rather than deleted, so the file that was found still
// exists, only under another path.
void replaceByLink(const QString& path, const QString& target)
{
    ASSERT_TRUE(QDir().rename(path, path + QStringLiteral(" moved")));
    ASSERT_TRUE(QFile::link(target, path));
}

// One change and its expected outcome: the error is an errno value, or 0 where the removal should
// succeed.
struct Case {
    const char* what;
    // What happens between the scan and the removal.
    std::function<void(const Places&)> change;
    bool removed;
    int error;
};

} // namespace

TEST(RemovalWhereFoundTest, AnItemGoesOnlyFromWhereTheScanFoundIt)
{
    // Two refusals are told apart: a link on the way gives ELOOP, while a real folder or file that
    // is not the one found gives ESTALE.
    const Case cases[] = {
        { "nothing changed", [](const Places&) {}, true, 0 },
        { "its folder became a link to a folder elsewhere",
            [](const Places& at) { replaceByLink(at.folder, at.decoyAbove + QStringLiteral("/sub")); }, false, ELOOP },
        { "a folder above it became a link", [](const Places& at) { replaceByLink(at.above, at.decoyAbove); }, false,
            ELOOP },
        { "its folder was replaced by another folder",
            [](const Places& at) {
                // The decoy's own folder moves into place here, so its file now stands at the
                // selected path and no longer at the decoy's.
                ASSERT_TRUE(QDir().rename(at.folder, at.folder + QStringLiteral(" moved")));
                ASSERT_TRUE(QDir().rename(at.decoyAbove + QStringLiteral("/sub"), at.folder));
            },
            false, ESTALE },
        { "the file was replaced by another",
            [](const Places& at) {
                // The new file is written beside the old one and renamed over it. Both exist at
                // once for a moment, so the new one cannot be given the old one's inode number, as
                // it might after a delete and a rewrite.
                writeFile(at.file + QStringLiteral(".new"), "new");
                ASSERT_TRUE(::rename(QFile::encodeName(at.file + QStringLiteral(".new")).constData(),
                                QFile::encodeName(at.file).constData())
                    == 0);
            },
            false, ESTALE },
    };
    for (const bool toTrash : { true, false }) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (toTrash ? ", to the Trash" : ", permanently"));
            // Twelve characters are just enough to tell the cases apart: "its folder became" gives
            // "its folder b" and "its folder was" gives "its folder w". The suffix separates the
            // two modes, so no round meets folders another has moved or linked.
            const Places at = placesFor(QString::fromLatin1(test.what).left(12) + (toTrash ? " t" : " p"));
            // Emptied so that "data.txt" is free in the Trash and the checks below see only this
            // round's file.
            Platform::FileManager::defaultManager().removeItemAtPath(trash());
            writeFile(at.file, "mine");
            writeFile(at.decoyFile, "decoy");
            // Built before the change, so the item carries the facts of the original file and
            // folder.
            const auto item = AppDependencyItem::initWithDepItem(RelatedFilesTest::foundFile(at.file, 8));
            test.change(at);

            auto listener = std::make_shared<Listener>(toTrash);
            UnifiedFileRemover::GetInstance().removeItem(item, listener);
            EXPECT_EQ(listener->success, test.removed);
            // Zero stands for no error, so one comparison covers successes and refusals.
            EXPECT_EQ(listener->lastError ? int(listener->lastError->code()) : 0, test.error);
            // Whatever stands at the path now, the file elsewhere stays.
            const bool decoyMoved = !QFile::exists(at.decoyFile);
            // Where the decoy's folder was moved into place, its file must be looked for at the
            // selected path; in the other cases it is still at its own. Either way its content
            // must be untouched.
            EXPECT_EQ(contentOf(decoyMoved ? at.file : at.decoyFile), "decoy") << "the file elsewhere";
            if (test.removed) {
                EXPECT_FALSE(existsWithoutFollowing(at.file));
                // One check for both modes: the file must be in the Trash after a move there and
                // absent after a permanent removal.
                EXPECT_EQ(QFile::exists(trash() + QStringLiteral("/data.txt")), toTrash);
            } else {
                EXPECT_FALSE(QFile::exists(trash() + QStringLiteral("/data.txt")));
                // Refused, never offered to the administrator's retry.
                auto retry = std::make_shared<RemovalTest::RetryQuestions>(toTrash, false);
                // Read straight after the call, so the completion must have run before the call
                // returned. An empty list of questions then means that nothing was asked, not that
                // the asking is still to come.
                bool done = false;
                UnifiedFileRemover::GetInstance().checkNotRemovedItems(
                    { UnifiedRemoveErrorInfo::initWithItem(item, listener->lastError) }, retry,
                    [&done] { done = true; });
                EXPECT_TRUE(done);
                EXPECT_TRUE(retry->questions.empty());
            }
        }
    }
}

// The counterpart of the refusals: a link already on the way when the file was found is no change,
// so the file is removed from its real folder and the link stays.
TEST(RemovalWhereFoundTest, AFolderThatWasALinkWhenFoundKeepsWorking)
{
    // The scan met the file through a link; its real place was taken then.
    const QString real = home() + QStringLiteral("/Documents/Real Caches");
    const QString linked = caches() + QStringLiteral("/com.example.linked");
    for (const bool toTrash : { true, false }) {
        SCOPED_TRACE(toTrash ? "to the Trash" : "permanently");
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        writeFile(real + QStringLiteral("/blob.bin"), "mine");
        // Takes away the link of the round before, not its target, since creating a link fails
        // where the name is taken. In the first round there may be nothing to remove, so the
        // result is not checked.
        QFile::remove(linked);
        QDir().mkpath(caches());
        ASSERT_TRUE(QFile::link(real, linked));
        // The item is found by the path through the link, while the checks below look for the file
        // in the real folder.
        const auto item
            = AppDependencyItem::initWithDepItem(RelatedFilesTest::foundFile(linked + QStringLiteral("/blob.bin"), 8));
        auto listener = std::make_shared<Listener>(toTrash);
        UnifiedFileRemover::GetInstance().removeItem(item, listener);
        EXPECT_TRUE(listener->success);
        EXPECT_FALSE(QFile::exists(real + QStringLiteral("/blob.bin")));
        EXPECT_TRUE(existsWithoutFollowing(linked)) << "the link itself was not selected";
        EXPECT_EQ(QFile::exists(trash() + QStringLiteral("/blob.bin")), toTrash);
    }
}

TEST(RemovalWhereFoundTest, AFolderSwappedBetweenTwoOfItsFilesFoundRefusesTheSecond)
{
    // The scan keeps the facts of a folder for a moment after one of its
    // files, and the next file of that folder found meanwhile takes them:
    // swapped in between, the folder reads as the one examined first, while
    // the second file is looked at through what stands there now.
    const Case cases[] = {
        { "its folder became a link to a folder elsewhere",
            [](const Places& at) { replaceByLink(at.folder, at.decoyAbove + QStringLiteral("/sub")); }, false, ELOOP },
        { "its folder was replaced by another folder",
            [](const Places& at) {
                ASSERT_TRUE(QDir().rename(at.folder, at.folder + QStringLiteral(" moved")));
                ASSERT_TRUE(QDir().rename(at.decoyAbove + QStringLiteral("/sub"), at.folder));
            },
            false, ESTALE },
    };
    for (const bool toTrash : { true, false }) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (toTrash ? ", to the Trash" : ", permanently"));
            // The prefix keeps these folders apart from those of the first test, whose cases start
            // with the same words.
            const Places at = placesFor(
                QStringLiteral("kept ") + QString::fromLatin1(test.what).left(12) + (toTrash ? " t" : " p"));
            Platform::FileManager::defaultManager().removeItemAtPath(trash());
            writeFile(at.folder + QStringLiteral("/first.txt"), "mine");
            writeFile(at.file, "mine");
            writeFile(at.decoyFile, "decoy");
            // Finding this file first is what gets the folder's facts taken while the original
            // folder still stands; the item itself is not removed.
            const auto first = AppDependencyItem::initWithDepItem(
                RelatedFilesTest::foundFile(at.folder + QStringLiteral("/first.txt"), 8));
            test.change(at);
            // Found after the swap, on purpose: the folder's facts may still be the old ones,
            // while the file is already the decoy's.
            const auto second = AppDependencyItem::initWithDepItem(RelatedFilesTest::foundFile(at.file, 8));
            ASSERT_TRUE(second->examinedPlace());
            // Facts read anew through the link would name the decoy's folder, and then the
            // situation under test did not arise. The skip leaves the whole test, so the remaining
            // rounds do not run either.
            if (second->examinedPlace()->realFolder != at.folder)
                GTEST_SKIP() << "the folder's facts were no longer kept when the second file was found";

            auto listener = std::make_shared<Listener>(toTrash);
            UnifiedFileRemover::GetInstance().removeItem(second, listener);
            EXPECT_FALSE(listener->success);
            EXPECT_EQ(listener->lastError ? int(listener->lastError->code()) : 0, test.error);
            const bool decoyMoved = !QFile::exists(at.decoyFile);
            // The second item was found when its path already led to the decoy file, so a removal
            // trusting the file's identity alone would take the decoy.
            EXPECT_EQ(contentOf(decoyMoved ? at.file : at.decoyFile), "decoy") << "the file elsewhere";
            EXPECT_FALSE(QFile::exists(trash() + QStringLiteral("/data.txt")));
        }
    }
}

TEST(RemovalWhereFoundTest, EachEntryOfALargeFolderIsConfirmedAsItself)
{
    // A folder whose listing is read in several pieces within one short
    // run: entries met early and late in it are each confirmed by their
    // own listed identity and type. A file or folder replaced since the
    // scan is refused wherever it lies in the listing, and a folder keeps
    // its whole name when numbered in the Trash, a file its extension.
    constexpr int kEntries = 700;
    for (const bool toTrash : { true, false }) {
        SCOPED_TRACE(toTrash ? "to the Trash" : "permanently");
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        const QString folder = caches() + QStringLiteral("/com.example.large ") + (toTrash ? "t" : "p");
        // Clears what an interrupted earlier run may have left, so that the folder holds only this
        // round's entries.
        Platform::FileManager::defaultManager().removeItemAtPath(folder);
        // Every third entry is a folder: index 2 gives "entry 0002 ..." ending in ".data", while 0
        // and 1 end in ".txt". The padding to four digits keeps the names equally long.
        const auto nameOf = [](int index) {
            // Long names, so that the listing takes several pieces.
            return QStringLiteral("entry %1 with a name long enough to fill the listing")
                       .arg(index, 4, 10, QLatin1Char('0'))
                + (index % 3 == 2 ? QStringLiteral(".data") : QStringLiteral(".txt"));
        };
        for (int index = 0; index < kEntries; ++index) {
            const QString path = folder + QLatin1Char('/') + nameOf(index);
            // The folder comes into being with the file inside it.
            if (index % 3 == 2)
                writeFile(path + QStringLiteral("/inside.txt"), "mine");
            else
                writeFile(path, "mine");
        }
        // An item with the name it was found under and whether another entry takes its place
        // before the removal.
        struct Selected {
            QString name;
            std::shared_ptr<AppDependencyItem> item;
            bool replaced = false;
        };
        std::vector<Selected> selected;
        // Takes the first 40 entries one by one, then 40, 63, 86 and so on up to 684, which makes
        // 69 spread over the numbering. An index with remainder 1 by 4 is marked as replaced,
        // which meets both kinds: 1 is a file, 5 a folder.
        for (int index = 0; index < kEntries; index += index < 40 ? 1 : 23) {
            const QString path = folder + QLatin1Char('/') + nameOf(index);
            selected.push_back({ nameOf(index),
                AppDependencyItem::initWithDepItem(RelatedFilesTest::foundFile(path, 8)), index % 4 == 1 });
        }
        // The steps above end at 684, so the last entry, 699, is added by hand and not selected
        // twice. It is a file and is always replaced.
        selected.push_back({ nameOf(kEntries - 1),
            AppDependencyItem::initWithDepItem(
                RelatedFilesTest::foundFile(folder + QLatin1Char('/') + nameOf(kEntries - 1), 8)),
            true });
        // Runs only after all items were found, so each replaced one still holds the identity of
        // the entry that stood there before.
        for (const Selected& entry : selected) {
            const QString path = folder + QLatin1Char('/') + entry.name;
            // Another entry of the same name and kind takes its place.
            if (entry.replaced && QFileInfo(path).isDir()) {
                // The old folder lives on under another name, so the new one is a different folder
                // with a different identity.
                ASSERT_TRUE(QDir().rename(path, path + QStringLiteral(" old")));
                writeFile(path + QStringLiteral("/inside.txt"), "other");
            } else if (entry.replaced) {
                writeFile(path + QStringLiteral(".new"), "other");
                ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                              QFile::encodeName(path).constData()),
                    0);
            }
            // Every name is taken in the Trash already.
            if (toTrash)
                writeFile(trash() + QLatin1Char('/') + entry.name, "taken");
        }

        // One scope spans all the removals, as what is read of the folder is to serve several of
        // them. It opens after the replacements, so nothing changes under it but the removals
        // themselves.
        std::optional<UnifiedFileRemover::RunScope> run;
        run.emplace();
        for (const Selected& entry : selected) {
            SCOPED_TRACE(entry.name.toStdString());
            const QString path = folder + QLatin1Char('/') + entry.name;
            const bool isFolder = entry.name.endsWith(QStringLiteral(".data"));
            auto listener = std::make_shared<Listener>(toTrash);
            UnifiedFileRemover::GetInstance().removeItem(entry.item, listener);
            EXPECT_EQ(listener->success, !entry.replaced);
            EXPECT_EQ(listener->lastError ? int(listener->lastError->code()) : 0, entry.replaced ? ESTALE : 0);
            // After a refusal the path is still taken, by the replacement that was left alone.
            EXPECT_EQ(existsWithoutFollowing(path), entry.replaced);
            // Only an entry that went to the Trash has a numbered name to look for.
            if (!toTrash || entry.replaced)
                continue;
            // Each name ends in ".txt" or ".data", so a dot is always found. With the plain name
            // taken, a file "... listing.txt" becomes "... listing 2.txt", but a folder "...
            // listing.data" becomes "... listing.data 2".
            const qsizetype dot = entry.name.lastIndexOf(QLatin1Char('.'));
            const QString numbered = isFolder ? entry.name + QStringLiteral(" 2")
                                              : entry.name.left(dot) + QStringLiteral(" 2") + entry.name.mid(dot);
            EXPECT_TRUE(existsWithoutFollowing(trash() + QLatin1Char('/') + numbered)) << numbered.toStdString();
        }
        // The scope ends before the folder is cleared away, so the run does not outlive the folder
        // it worked on.
        run.reset();
        Platform::FileManager::defaultManager().removeItemAtPath(folder);
    }
}

} // namespace RemovalWhereFoundTestFile
