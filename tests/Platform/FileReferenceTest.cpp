/*
 * Takes references to real files, renames or replaces those files on disk, and checks where each
 * reference then leads. Moving takes two separate steps here: the rename changes the disk, and
 * recordMove tells the journal where the entry went. A reference is followed through the journal,
 * but it answers with a path only if its own entry is found there. The journal is reached through
 * static calls, so no test owns it; a test that wants a clean start must use paths or an order
 * that older records cannot disturb.
 */
#include <gtest/gtest.h>

#include "PlatformTestUtil.h"
#include "Platform/Foundation/FileReference.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace FileReferenceTestFile {

using Platform::FileReference;
using PlatformTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Applications/RefTest");

// Renames through the C library, so the entry keeps its identity, and FileReference hears nothing
// of it: a test that wants the move followed must call recordMove afterwards. QFile::rename would
// not do, as it can fall back to copying, and a copy is another file. A link is renamed itself,
// not its target.
bool renameEntry(const QString& from, const QString& to)
{
    // The toUtf8() temporaries live until the end of the whole expression, so both pointers stay
    // valid during the call.
    return std::rename(from.toUtf8().constData(), to.toUtf8().constData()) == 0;
}

class FileReferenceTest : public testing::Test {
protected:
    // mkpath also succeeds when the folder is already there. A fatal failure here keeps the test
    // body from running at all.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(kRoot)); }
};

} // namespace

TEST_F(FileReferenceTest, NothingAtThePathGivesANullReference)
{
    const FileReference reference(kRoot + QStringLiteral("/missing"));
    EXPECT_TRUE(reference.isNull());
    EXPECT_TRUE(reference.resolvedPath().isNull());
    // A default-constructed reference answers like one taken where nothing was, so callers need no
    // separate check for it.
    EXPECT_TRUE(FileReference().resolvedPath().isNull());
}

TEST_F(FileReferenceTest, LeadsToTheSameEntryOnlyWhileItIsThere)
{
    const QString path = kRoot + QStringLiteral("/file.txt");
    ASSERT_TRUE(writeFile(path, "one"));
    // The trailing slash has to go before the entry is looked up, since a plain file named with
    // one is an error to the system. The reference therefore reports ".../file.txt", not
    // ".../file.txt/".
    const FileReference reference(path + QStringLiteral("/"));
    ASSERT_FALSE(reference.isNull());
    EXPECT_EQ(reference.path(), path);
    EXPECT_EQ(reference.resolvedPath(), path);

    // Rewritten in place: still the same file.
    ASSERT_TRUE(writeFile(path, "two"));
    EXPECT_EQ(reference.resolvedPath(), path);

    // Replaced by another file of the same name: ours is gone.
    ASSERT_TRUE(QFile::remove(path));
    // A file system may give the new file the inode number just freed, so neither the name nor
    // that number alone tells the two files apart.
    ASSERT_TRUE(writeFile(path, "three"));
    EXPECT_TRUE(reference.resolvedPath().isNull());
}

TEST_F(FileReferenceTest, FollowsRecordedMovesOnlyAndEverythingBelowThem)
{
    const QString folder = kRoot + QStringLiteral("/Folder");
    const QString inner = folder + QStringLiteral("/Sub/inner.txt");
    const QString other = kRoot + QStringLiteral("/other.txt");
    ASSERT_TRUE(writeFile(inner, "x"));
    ASSERT_TRUE(writeFile(other, "y"));
    const FileReference folderReference(folder);
    const FileReference innerReference(inner);
    const FileReference otherReference(other);

    const QString moved = kRoot + QStringLiteral("/Moved");
    ASSERT_TRUE(renameEntry(folder, moved));
    // One record for the folder also serves what lies below it: "/Folder/Sub/inner.txt" swaps its
    // leading "/Folder" for "/Moved" and keeps the rest.
    FileReference::recordMove(folder, moved);
    EXPECT_EQ(folderReference.resolvedPath(), moved);
    EXPECT_EQ(innerReference.resolvedPath(), moved + QStringLiteral("/Sub/inner.txt"));

    // A move nobody recorded is not followed.
    ASSERT_TRUE(renameEntry(other, kRoot + QStringLiteral("/elsewhere.txt")));
    EXPECT_TRUE(otherReference.resolvedPath().isNull());

    // A recorded move of a name that only shares a prefix ("Move" of
    // "Moved") does not apply, even where applying it would find our folder.
    ASSERT_TRUE(renameEntry(moved, kRoot + QStringLiteral("/Gd")));
    // Swapping the bare text "/Move" for "/G" in "/Moved" would give "/Gd", where the folder
    // really is now. A check of the entry alone would then succeed, so the prefix has to end at a
    // path separator to count.
    FileReference::recordMove(kRoot + QStringLiteral("/Move"), kRoot + QStringLiteral("/G"));
    EXPECT_TRUE(folderReference.resolvedPath().isNull());
}

TEST_F(FileReferenceTest, IgnoresMovesRecordedBeforeItWasTaken)
{
    const QString path = kRoot + QStringLiteral("/a.txt");
    const QString first = kRoot + QStringLiteral("/b.txt");
    ASSERT_TRUE(writeFile(path, "old"));
    ASSERT_TRUE(renameEntry(path, first));
    FileReference::recordMove(path, first);

    ASSERT_TRUE(writeFile(path, "new"));
    // The journal already holds a.txt to b.txt at this point. Only records made after this line
    // may apply to the reference.
    const FileReference reference(path);
    // This rename is left unrecorded on purpose: the one record from a.txt is then the old one,
    // and b.txt exists, so following it would find a file, but the wrong one.
    ASSERT_TRUE(renameEntry(path, kRoot + QStringLiteral("/c.txt")));
    // The old move must not lead this reference to the older file.
    EXPECT_TRUE(reference.resolvedPath().isNull());
}

TEST_F(FileReferenceTest, FollowsAPathMovedBackAndForthAmongManyOtherMoves)
{
    const QString home = kRoot + QStringLiteral("/home.txt");
    const QString away = kRoot + QStringLiteral("/away.txt");
    const QString last = kRoot + QStringLiteral("/last.txt");
    ASSERT_TRUE(writeFile(home, "x"));
    const FileReference first(home);
    // Thousands of moves of other paths between ours, resolved now and
    // then: the journal's table grows several times meanwhile.
    const auto otherMoves = [](int from) {
        // None of these names is created on disk; the records merely fill the journal. The three
        // calls cover indexes 0 to 8999 without repeating one, so no record replaces or continues
        // another.
        for (int index = from; index < from + 3000; ++index) {
            FileReference::recordCanonicalMove(kRoot + QStringLiteral("/gone %1").arg(index),
                kRoot + QStringLiteral("/went %1").arg(index));
        }
    };
    otherMoves(0);
    ASSERT_TRUE(renameEntry(home, away));
    FileReference::recordMove(home, away);
    // Resolving in the middle matters: whatever is remembered from this answer must not stop the
    // later moves from being followed.
    EXPECT_EQ(first.resolvedPath(), away);
    otherMoves(3000);
    ASSERT_TRUE(renameEntry(away, home));
    FileReference::recordMove(away, home);
    // Taken at the same path after our file came back: the same file.
    const FileReference second(home);
    otherMoves(6000);
    ASSERT_TRUE(renameEntry(home, last));
    FileReference::recordMove(home, last);
    // Another file moved from the same path later must not lead there.
    const QString decoy = kRoot + QStringLiteral("/decoy.txt");
    ASSERT_TRUE(writeFile(home, "y"));
    ASSERT_TRUE(renameEntry(home, decoy));
    FileReference::recordMove(home, decoy);

    // The first reference has to go home, away, home, last; the second starts after the return and
    // needs just home to last. Three records start at home by now, and the newest leads to the
    // decoy, so a lookup that took the latest record for a path would fail here.
    EXPECT_EQ(first.resolvedPath(), last);
    EXPECT_EQ(second.resolvedPath(), last);
}

TEST_F(FileReferenceTest, MatchesMovesSpelledThroughLinkedFolders)
{
    // "/tmp" is a link to "private/tmp".
    ASSERT_TRUE(writeFile(QStringLiteral("/private/tmp/ref.txt"), "x"));
    const FileReference reference(QStringLiteral("/tmp/ref.txt"));
    // While the entry has not moved, the answer keeps the spelling the reference was taken with.
    EXPECT_EQ(reference.resolvedPath(), QStringLiteral("/tmp/ref.txt"));
    ASSERT_TRUE(renameEntry(QStringLiteral("/tmp/ref.txt"), QStringLiteral("/tmp/ref2.txt")));
    // The rename uses one spelling and the record the other, so the match depends on resolving the
    // linked folder first. The answer then takes the spelling of the record, "/private/tmp".
    FileReference::recordMove(QStringLiteral("/private/tmp/ref.txt"), QStringLiteral("/private/tmp/ref2.txt"));
    EXPECT_EQ(reference.resolvedPath(), QStringLiteral("/private/tmp/ref2.txt"));
}

TEST_F(FileReferenceTest, AReferenceToALinkIsTheLinkItself)
{
    const QString target = kRoot + QStringLiteral("/target.txt");
    const QString link = kRoot + QStringLiteral("/link");
    ASSERT_TRUE(writeFile(target, "x"));
    ASSERT_EQ(symlink(target.toUtf8().constData(), link.toUtf8().constData()), 0);
    const FileReference reference(link);
    // With its target gone the link dangles, yet the link itself is still there. Looking through
    // the link would report it as missing.
    ASSERT_TRUE(QFile::remove(target));
    EXPECT_EQ(reference.resolvedPath(), link);

    // Whether anything is there is settled when the reference is taken: the link made on the next
    // line does not bring this one to life.
    const FileReference dangling(kRoot + QStringLiteral("/dangling"));
    ASSERT_EQ(symlink("/nowhere", (kRoot + QStringLiteral("/dangling")).toUtf8().constData()), 0);
    EXPECT_TRUE(dangling.isNull()) << "taken before the link existed";
    EXPECT_FALSE(FileReference(kRoot + QStringLiteral("/dangling")).isNull());
}

TEST_F(FileReferenceTest, TheMovedPathIsOnlyWhereOurMovesTookTheSameEntry)
{
    const QString stays = kRoot + QStringLiteral("/stays.txt");
    const QString moves = kRoot + QStringLiteral("/moves.txt");
    const QString movesOn = kRoot + QStringLiteral("/moves-on.txt");
    for (const QString& path : { stays, moves, movesOn })
        ASSERT_TRUE(writeFile(path, "x"));
    const FileReference inPlace(stays);
    const FileReference moved(moves);
    const FileReference movedOn(movesOn);
    const QString movedTo = kRoot + QStringLiteral("/moved.txt");
    const QString movedOnTo = kRoot + QStringLiteral("/moved-on.txt");
    ASSERT_TRUE(renameEntry(moves, movedTo));
    FileReference::recordMove(moves, movedTo);
    ASSERT_TRUE(renameEntry(movesOn, movedOnTo));
    FileReference::recordMove(movesOn, movedOnTo);
    // Moved on by someone else, who put another file where ours was.
    ASSERT_TRUE(renameEntry(movedOnTo, kRoot + QStringLiteral("/elsewhere.txt")));
    ASSERT_TRUE(writeFile(movedOnTo, "another"));

    // Made after the moves above and shared by the queries below, which have to agree with each
    // other through it.
    FileReference::Resolver resolver;
    EXPECT_TRUE(inPlace.movedPath(resolver).isNull()) << "never moved: its original path is not what this answers";
    EXPECT_EQ(inPlace.resolvedPath(resolver), stays);
    EXPECT_EQ(moved.movedPath(resolver), movedTo);
    EXPECT_EQ(moved.resolvedPath(resolver), movedTo);
    // The journal does lead to moved-on.txt, and a file is there, but it is another file. A path
    // alone is not enough for either answer.
    EXPECT_TRUE(movedOn.movedPath(resolver).isNull());
    EXPECT_TRUE(movedOn.resolvedPath(resolver).isNull());
    EXPECT_TRUE(FileReference().movedPath(resolver).isNull());
}

// The removal records its moves while the log resolves the references of
// the files moved before: every reference resolved meanwhile, and at the
// end, leads to where its own file went.
TEST_F(FileReferenceTest, ReferencesAreResolvedRightWhileMovesAreRecorded)
{
    constexpr int kFiles = 3000;
    const QString from = kRoot + QStringLiteral("/from");
    const QString to = kRoot + QStringLiteral("/to");
    ASSERT_TRUE(QDir().mkpath(from));
    ASSERT_TRUE(QDir().mkpath(to));
    std::vector<FileReference> references;
    // The references are taken before the thread starts, so the vector is not changed while both
    // threads run.
    references.reserve(kFiles);
    for (int index = 0; index < kFiles; ++index) {
        const QString path = from + QStringLiteral("/file %1").arg(index);
        ASSERT_TRUE(writeFile(path, "x"));
        references.emplace_back(path);
    }
    const auto movedPath = [&](int index) { return to + QStringLiteral("/file %1 moved").arg(index); };
    std::atomic<int> moved { 0 };
    std::atomic<bool> finished { false };
    std::thread mover([&] {
        for (int index = 0; index < kFiles; ++index) {
            const QString path = from + QStringLiteral("/file %1").arg(index);
            // On failure the thread just stops; the count then stays below kFiles and the check
            // after the join reports it.
            if (!renameEntry(path, movedPath(index)))
                break;
            FileReference::recordMove(path, movedPath(index));
            // Others' moves too, between ours.
            FileReference::recordMove(kRoot + QStringLiteral("/other %1").arg(index), kRoot + QStringLiteral("/x"));
            // Stored after the move is recorded, so a reader that sees the count n knows files 0
            // to n - 1 are renamed and in the journal.
            moved.store(index + 1);
        }
        finished.store(true);
    });
    int wrong = 0;
    int looked = 0;
    // One resolver lives through the whole loop, so it has to take in moves recorded after it was
    // made.
    FileReference::Resolver resolver;
    for (int done = 0; done < kFiles;) {
        // The flag must be read before the count. Read the other way round, the count could be
        // 2990, the thread could finish, and the loop would end with ten files not looked at.
        const bool last = finished.load();
        const int now = moved.load();
        for (; done < now; ++done, ++looked)
            wrong += references[size_t(done)].resolvedPath(resolver) == movedPath(done) ? 0 : 1;
        if (last)
            break;
    }
    mover.join();
    EXPECT_EQ(moved.load(), kFiles);
    EXPECT_EQ(wrong, 0) << "of " << looked << " looked at while moves were recorded";
    // A second pass, with the journal at rest and without a resolver, checks that the plain
    // overload agrees.
    for (int index = 0; index < kFiles; ++index)
        ASSERT_EQ(references[size_t(index)].resolvedPath(), movedPath(index)) << index;
}

} // namespace FileReferenceTestFile
