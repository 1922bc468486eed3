#include <gtest/gtest.h>

#include "Model/Removal/CheckedMoveToTrashScript.h"
#include "Model/Removal/CheckedRemovePermanentlyScript.h"
#include "Model/Removal/CheckedUnlockScript.h"
#include "Model/Removal/RelockFilesScript.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReference.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "Model/ScriptExecution/ShellPath.h"

#include <QDir>
#include <QFile>

using RemovalTest::caches;
using RemovalTest::existsWithoutFollowing;
using RemovalTest::home;
using RemovalTest::trash;
using RemovalTest::writeFile;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QString quoted(const QString& text)
{
    return ShellPath(text).quoted();
}

enum class Script { Delete, Trash, Unlock, Relock };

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
        const QString name = QStringLiteral("case %1").arg(++number);
        const QString above = caches() + QStringLiteral("/com.example.retried/") + name;
        const QString file = above + QStringLiteral("/sub/data.txt");
        const QString decoyAbove = home() + QStringLiteral("/Documents/Decoy ") + name;
        const QString decoyFile = decoyAbove + QStringLiteral("/sub/data.txt");
        const QString marker = caches() + QStringLiteral("/swapped ") + name;
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        QDir().mkpath(trash());
        writeFile(file, "mine");
        writeFile(decoyFile, "decoy");
        // What the unlock finds locked, both; what the relock locks, neither.
        const uint32_t flagsBefore = c.script == Script::Unlock ? locked : 0;
        Platform::FileFlags::setFlagsAtPath(file, flagsBefore);
        Platform::FileFlags::setFlagsAtPath(decoyFile, flagsBefore);
        Platform::FileReference::Identity identity;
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
        environment.insert(QStringLiteral("BASH_FUNC_%1%%").arg(QLatin1String(c.command)),
            QStringLiteral("() { if [[ ! -e %1 ]]; then : > %1; command mv -- %2 %3 && command ln -s -- %4 %2; fi; "
                           "command %5 \"$@\"; }")
                .arg(quoted(marker), quoted(above), quoted(above + QStringLiteral(" aside")), quoted(decoyAbove),
                    QLatin1String(c.command)));
        const ScriptTestUtil::Run run = ScriptTestUtil::bash(script.toUtf8(), environment);
        EXPECT_TRUE(QFile::exists(marker)) << "the folder was swapped";
        if (QFile::exists(marker)) {
            QFile::remove(above);
            QDir().rename(above + QStringLiteral(" aside"), above);
        }

        // The file elsewhere stays as it was.
        EXPECT_EQ(contentOf(decoyFile), "decoy");
        EXPECT_EQ(Platform::FileFlags::flagsAtPath(decoyFile).value_or(~0u), flagsBefore);
        if (c.script != Script::Relock) {
            EXPECT_EQ(run.status == 0, c.acted) << run.err.toStdString();
        }
        const bool removes = c.script == Script::Delete || c.script == Script::Trash;
        EXPECT_EQ(existsWithoutFollowing(file), !(removes && c.acted));
        EXPECT_EQ(contentOf(trash() + QStringLiteral("/data.txt")),
            c.script == Script::Trash && c.acted ? "mine" : "(missing)");
        if (!removes) {
            EXPECT_EQ(
                Platform::FileFlags::flagsAtPath(file).value_or(~0u), c.acted ? locked ^ flagsBefore : flagsBefore);
        }
        Platform::FileFlags::setFlagsAtPath(file, 0);
        Platform::FileFlags::setFlagsAtPath(decoyFile, 0);
        QFile::remove(marker);
        QFile::remove(moves);
    }
    Platform::FileManager::defaultManager().removeItemAtPath(caches() + QStringLiteral("/com.example.retried"));
}
