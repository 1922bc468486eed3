/*
 * Checks that a retried removal acts on, and judges, the entry it was given, even when a folder on
 * the path is swapped for a symbolic link halfway. The first test builds each script from a path
 * and a recorded file identity, then runs it in bash with one command shadowed, so that the swap
 * falls at an exact point. The second runs whole removers on the run loop and swaps the folder
 * between the end of the script and the look at what is gone. Cases share the caches, home and
 * Trash folders, so they use numbered names, clear the Trash first and unlock their files at the
 * end.
 */
#include <gtest/gtest.h>

#include "Model/Removal/CheckedMoveToTrashScript.h"
#include "Model/Removal/CheckedRemovePermanentlyScript.h"
#include "Model/Removal/CheckedUnlockScript.h"
#include "Model/Removal/FinderRemoverItem.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/Removal/FinderRemoverPermanent.h"
#include "Model/Removal/FinderRemoverToTrash.h"
#include "Model/Removal/RelockFilesScript.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReference.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "Model/ScriptExecution/ShellPath.h"

#include <QDir>
#include <QFile>

namespace RetryWhereFoundTestFile {

using RemovalTest::caches;
using RemovalTest::existsWithoutFollowing;
using RemovalTest::home;
using RemovalTest::trash;
using RemovalTest::writeFile;

namespace {

// A file that cannot be opened reads as "(missing)", so one comparison tells an absent file from
// one with the wrong content. An empty file gives empty bytes instead.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// For paths placed into shell text. The paths in these tests contain spaces, as in "Decoy case 1",
// and would fall apart into several words unquoted.
QString quoted(const QString& text)
{
    return ShellPath(text).quoted();
}

enum class Script { Delete, Trash, Unlock, Relock };

class Reports : public FinderRemoverListener {
public:
    void onUserWasnotAllowedExecuteRemover(
        const std::shared_ptr<FinderRemover>&, const std::optional<Platform::Error>&) override
    {
    }
    void onUserNotGrantedControlToFinder(const std::shared_ptr<FinderRemover>&, const Platform::Error&) override { }
    void onRemover(
        const std::shared_ptr<FinderRemover>&, const std::vector<std::shared_ptr<FinderRemoverItem>>& items) override
    {
        removed = int(items.size());
    }
    void onRemoverFinished(const std::shared_ptr<FinderRemover>&) override { ++finished; }
    // Starts at -1 so that no report at all differs from a report of zero items. The case kept by
    // a lock expects 0, so the remover has to report even when nothing went.
    int removed = -1;
    int finished = 0;
};

// A retry whose check of what is gone comes after a change of the folders,
// made once its script has run.
template <typename Remover> class ChangedBeforeTheCheck : public Remover {
public:
    ChangedBeforeTheCheck(const std::shared_ptr<FinderRemoverListener>& listener, std::function<void()> change)
        : Remover(listener, nullptr)
        , m_change(std::move(change))
    {
    }

protected:
    // The change must come before the base class handles the result, because that is where the
    // remover looks at what is gone; afterwards it would be too late to matter. The change runs
    // once for each result delivered.
    void handleTaskResult(const BashTaskExecutionResult& result) override
    {
        m_change();
        Remover::handleTaskResult(result);
    }

private:
    std::function<void()> m_change;
};

} // namespace

TEST(RetryWhereFoundTest, TheAdministratorsScriptsActOnlyInTheFolderTheyChecked)
{
    // The administrator's scripts check the entry, then act: a folder on
    // the way that becomes a link to a decoy elsewhere in between, just
    // before the script enters the folder or just before it deletes, moves,
    // unlocks or locks the entry, must not lead it to the decoy's file of
    // the same name.
    struct Case {
        const char* what;
        Script script;
        // The command just before which the folder above is swapped.
        const char* command;
        // Whether the script is expected to do its work. Once cd has entered the real folder, the
        // shell stays in it even if the path then leads elsewhere, so a later swap does not stop
        // the action. If the swap comes before cd, the script lands beside the decoy, whose
        // identity is not the recorded one, and must do nothing.
        bool acted;
    };
    const Case cases[] = {
        { "deleted, swapped before the entry is deleted", Script::Delete, "rm", true },
        { "deleted, swapped before the folder is entered", Script::Delete, "cd", false },
        { "to the Trash, swapped before the entry moves", Script::Trash, "mv", true },
        { "to the Trash, swapped before the folder is entered", Script::Trash, "cd", false },
        { "unlocked, swapped before the flags change", Script::Unlock, "chflags", true },
        { "unlocked, swapped before the folder is entered", Script::Unlock, "cd", false },
        { "locked again, swapped before the flags change", Script::Relock, "chflags", true },
        { "locked again, swapped before the folder is entered", Script::Relock, "cd", false },
    };
    const uint32_t locked = Platform::FileFlags::UserImmutable;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case folders of its own, "case 1", "case 2" and so on, so that what one case
        // leaves behind cannot decide the next.
        const QString name = QStringLiteral("case %1").arg(++number);
        const QString above = caches() + QStringLiteral("/com.example.retried/") + name;
        const QString file = above + QStringLiteral("/sub/data.txt");
        const QString decoyAbove = home() + QStringLiteral("/Documents/Decoy ") + name;
        const QString decoyFile = decoyAbove + QStringLiteral("/sub/data.txt");
        const QString marker = caches() + QStringLiteral("/swapped ") + name;
        // The moved file has the same name in each case, so one left in the Trash by an earlier
        // case would be taken for this one's.
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        QDir().mkpath(trash());
        writeFile(file, "mine");
        writeFile(decoyFile, "decoy");
        // What the unlock finds locked, both; what the relock locks, neither.
        const uint32_t flagsBefore = c.script == Script::Unlock ? locked : 0;
        Platform::FileFlags::setFlagsAtPath(file, flagsBefore);
        Platform::FileFlags::setFlagsAtPath(decoyFile, flagsBefore);
        Platform::FileReference::Identity identity;
        // Taken while the path still leads to the real file. The scripts carry this identity along
        // with the path, and it is what tells the file from a decoy of the same name.
        ASSERT_TRUE(Platform::FileReference::identityAtPath(file, &identity));

        const QString moves = caches() + QStringLiteral("/moves ") + name;
        QString script;
        switch (c.script) {
        case Script::Delete:
            script = CheckedRemovePermanentlyScript::make({ { file, identity } })->buildScript();
            break;
        case Script::Trash:
            script = CheckedMoveToTrashScript::make({ { file, identity } }, moves)->buildScript();
            break;
        case Script::Unlock:
            script = CheckedUnlockScript({ { file, identity } }).buildScript();
            break;
        case Script::Relock:
            script = RelockFilesScript({ { file, identity, locked } }).buildScript();
            break;
        }
        // The command, once, swaps the folder above for a link first.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Bash takes functions from environment variables named BASH_FUNC_name%%, and a function
        // goes before both a builtin such as cd and a program such as rm. On its first call this
        // one creates the marker, moves the folder aside and puts a link to the decoy in its
        // place, then runs the real command with the arguments unchanged. Later calls find the
        // marker and go straight to the command. The word "command" skips functions; without it
        // the function for mv would call itself.
        environment.insert(QStringLiteral("BASH_FUNC_%1%%").arg(QLatin1String(c.command)),
            QStringLiteral("() { if [[ ! -e %1 ]]; then : > %1; command mv -- %2 %3 && command ln -s -- %4 %2; fi; "
                           "command %5 \"$@\"; }")
                .arg(quoted(marker), quoted(above), quoted(above + QStringLiteral(" aside")), quoted(decoyAbove),
                    QLatin1String(c.command)));
        const ScriptTestUtil::Run run = ScriptTestUtil::bash(script.toUtf8(), environment);
        // The marker proves that the script called the shadowed command. Without this check a
        // script that never used it would pass some cases with no swap at all.
        EXPECT_TRUE(QFile::exists(marker)) << "the folder was swapped";
        if (QFile::exists(marker)) {
            // Removes the link and not the folder it points to, then puts the real folder back, so
            // that the checks below reach the real file by its path. Without a swap the path is
            // still the real folder and is left alone.
            QFile::remove(above);
            QDir().rename(above + QStringLiteral(" aside"), above);
        }

        // The file elsewhere stays as it was.
        EXPECT_EQ(contentOf(decoyFile), "decoy");
        // Flags that cannot be read become ~0u, which equals neither 0 nor the lock, so a vanished
        // decoy fails here too.
        EXPECT_EQ(Platform::FileFlags::flagsAtPath(decoyFile).value_or(~0u), flagsBefore);
        // The exit status is not checked for locking again; there the flags further down decide.
        if (c.script != Script::Relock) {
            EXPECT_EQ(run.status == 0, c.acted) << run.err.toStdString();
        }
        const bool removes = c.script == Script::Delete || c.script == Script::Trash;
        EXPECT_EQ(existsWithoutFollowing(file), !(removes && c.acted));
        // Finding "decoy" here would mean that the file at the link's target was moved in place of
        // the checked one.
        EXPECT_EQ(contentOf(trash() + QStringLiteral("/data.txt")),
            c.script == Script::Trash && c.acted ? "mine" : "(missing)");
        if (!removes) {
            // The exclusive or flips the lock. Unlocking starts with the lock set, and locked ^
            // locked is 0; locking again starts at 0, and locked ^ 0 is locked. A script that did
            // not act leaves the flags as they were.
            EXPECT_EQ(
                Platform::FileFlags::flagsAtPath(file).value_or(~0u), c.acted ? locked ^ flagsBefore : flagsBefore);
        }
        // A file with the immutable flag can be neither changed nor deleted, so both are unlocked
        // before the folders are cleared or used again.
        Platform::FileFlags::setFlagsAtPath(file, 0);
        Platform::FileFlags::setFlagsAtPath(decoyFile, 0);
        QFile::remove(marker);
        QFile::remove(moves);
    }
    Platform::FileManager::defaultManager().removeItemAtPath(caches() + QStringLiteral("/com.example.retried"));
}

TEST(RetryWhereFoundTest, WhatTheRetryTookIsToldByWhereItLookedNotByWhereALinkLeads)
{
    // After the script a folder above becomes a link to a folder elsewhere:
    // holding a file of the same name there, it must not make a removed
    // file count as failed, nor, holding nothing, a kept one as removed.
    struct Case {
        const char* what;
        bool permanently;
        bool decoyHolds;
        // Whether the retry can take the item. The read-only folder above stops the user's own
        // attempt in each case; the case set to false has a lock inside the item as well.
        bool removable;
    };
    const Case cases[] = {
        { "deleted, a file of its name at the link's target", true, true, true },
        { "kept by a lock inside, nothing at the link's target", true, false, false },
        { "moved to the Trash, a file of its name at the link's target", false, true, true },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("check %1").arg(++number);
        const QString above = caches() + QStringLiteral("/com.example.checked/") + name;
        const QString folder = above + QStringLiteral("/sub");
        const QString item = folder + QStringLiteral("/data");
        const QString decoyAbove = home() + QStringLiteral("/Documents/Checked ") + name;
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        writeFile(item + QStringLiteral("/inner.txt"), "mine");
        if (c.decoyHolds)
            writeFile(decoyAbove + QStringLiteral("/sub/data/inner.txt"), "decoy");
        else
            QDir().mkpath(decoyAbove + QStringLiteral("/sub"));
        // The item is a folder, and a folder cannot be deleted while something in it remains. The
        // locked inner file therefore keeps the whole item in place.
        if (!c.removable) {
            ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(
                item + QStringLiteral("/inner.txt"), Platform::FileFlags::UserImmutable));
        }
        // The user may not remove it: its folder is read-only.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

        // Called from inside the remover while the run loop turns below, so the paths captured by
        // reference are still alive. Moving the folder aside preserves what the script did to it,
        // ready to be put back afterwards.
        const auto swap = [&] {
            QDir().rename(above, above + QStringLiteral(" aside"));
            QFile::link(decoyAbove, above);
        };
        auto reports = std::make_shared<Reports>();
        std::shared_ptr<FinderRemover> remover;
        if (c.permanently)
            remover = std::make_shared<ChangedBeforeTheCheck<FinderRemoverPermanent>>(reports, swap);
        else
            remover = std::make_shared<ChangedBeforeTheCheck<FinderRemoverToTrash>>(reports, swap);
        remover->addItem(FinderRemoverItem::initWithPath(item));
        ASSERT_TRUE(remover->start());
        // The script runs while this loop waits, and the swap is made when its result arrives, so
        // the path is already a link when the remover finishes.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return reports->finished == 1; }, 60));
        // Undone before the checks, since the item's path would otherwise lead into the decoy.
        QFile::remove(above);
        QDir().rename(above + QStringLiteral(" aside"), above);

        // In the first case a look through the link would find the decoy's folder and count the
        // deleted item as kept, 0 for 1. In the second it would find nothing and count the kept
        // item as removed, 1 for 0.
        EXPECT_EQ(reports->removed, c.removable ? 1 : 0);
        EXPECT_EQ(existsWithoutFollowing(item), !c.removable);
        EXPECT_EQ(contentOf(decoyAbove + QStringLiteral("/sub/data/inner.txt")), c.decoyHolds ? "decoy" : "(missing)");
        // The lock and the read-only mode would both stop the clearing of the folders after the
        // loop. Where the item has gone there is no flag left to clear, and the result is not
        // looked at.
        Platform::FileFlags::setFlagsAtPath(item + QStringLiteral("/inner.txt"), 0);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    Platform::FileManager::defaultManager().removeItemAtPath(caches() + QStringLiteral("/com.example.checked"));
}

} // namespace RetryWhereFoundTestFile
