/*
 * Puts the daemon's whole script together in the constructor, with the paths, the program's pid
 * and start time already filled in, so buildScript just returns the finished text. The running
 * loop looks for the termination file first, then for the program, and only then for a wrapper;
 * after a run it deletes the wrapper, which frees the name for the next task.
 */
#include "Model/ScriptExecution/BashSudoLauncherDaemonScript.h"

#include "Core/PathsGenerator.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellProcessTest.h"
#include "Platform/Foundation/ProcessList.h"

#include <unistd.h>

BashSudoLauncherDaemonScript::BashSudoLauncherDaemonScript(
    const BashSudoLauncherPathSettings& settings, const Owner& owner)
{
    const QString T = ShellPath(settings.terminationURL).quoted();
    const QString S = ShellPath(settings.scriptURL).quoted();
    const QString C = ShellPath(settings.completionURL).quoted();
    const QString O = ShellPath(settings.tempOutputURL).quoted();
    const QString F = ShellPath(settings.conversationURL).quoted();
    // With a known id of 1000 the line is owner=1000; otherwise stat asks when the script runs,
    // and its failure ends the daemon before the loop. The script declares owner on a line of its
    // own because local owner=$(...) would return the status of local and hide that failure.
    const QString ownerLine = owner.ownerId ? QStringLiteral("owner=%1").arg(*owner.ownerId)
                                            : QStringLiteral("owner=$(stat -c %u -- ")
            + ShellPath(owner.ownerReferencePath).quoted() + QStringLiteral(") || return 1");
    // One arg call replaces all the markers together, so a path that itself contains %1 is not
    // filled in again.
    m_bash = QStringLiteral("#!/bin/bash\n") + ShellProcessTest::functionText()
        + QStringLiteral("function brisko_daemon () {\n"
                         "    local owner\n"
                         "    %6\n"
                         "    while [[ ! -e %1 ]]; do\n"
                         "        brisko_isStillRunning %7 %8 2>/dev/null || break\n"
                         "        if [[ -e %2 || -L %2 ]]; then\n"
                         "            if [[ -L %5 || ! -d %5 || \"$(stat -c %u:%a -- %5)\" != \"$owner:700\" || -L %2 "
                         "|| ! -f %2 || \"$(stat -c %u -- %2)\" != \"$owner\" ]]; then\n"
                         "                rm -f -- \"$0\"\n"
                         "                return 1\n"
                         "            fi\n"
                         "            /bin/bash -- %2 %3 %4 \"$owner\"\n"
                         "            rm -f -- %2\n"
                         "        else\n"
                         "            sleep 0.2\n"
                         "        fi\n"
                         "    done\n"
                         "    rm -f -- \"$0\"\n"
                         "    rm -rf -- %5\n"
                         "}\n"
                         "brisko_daemon; exit\n")
              .arg(
                  T, S, C, O, F, ownerLine, QString::number(owner.programPid), QString::number(owner.programStartTime));
}

BashSudoLauncherDaemonScript::Owner BashSudoLauncherDaemonScript::thisProgram()
{
    // A pid can be reused after the program ends, so the start time goes with it; it is 0 when no
    // record is found.
    const auto self = Platform::ProcessList::recordOfProcess(getpid());
    return { getpid(), self ? self->startTime : 0, PathsGenerator::GetInstance().getHomeDirectory(), std::nullopt };
}
