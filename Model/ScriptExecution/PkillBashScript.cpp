/*
 * Finds processes, notes each one's id and start time, and writes a script that kills those still
 * matching. Names are first turned into ids, and ids into recorded processes, so both factories
 * end in the same lookup. The script tries each process even if an earlier one could not be
 * killed, and its last line turns the shared "failed" variable into the exit status.
 */
#include "Model/ScriptExecution/PkillBashScript.h"

#include "Model/ScriptExecution/ShellProcessTest.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/ProcessList.h"
#include "Platform/Workspace/Workspace.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

bool isDecimal(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(text).hasMatch();
}

// Gives nothing for an id that is malformed, out of range, not running or a zombie. Zero must not
// get through, since "kill" takes it as the caller's whole process group. The id is written anew
// from the number, so "0042" becomes "42".
std::optional<PkillBashScript::Process> runningProcess(const QString& pid)
{
    if (!isDecimal(pid))
        return std::nullopt;
    bool ok = false;
    const qint64 number = pid.toLongLong(&ok);
    if (!ok || number <= 0 || number > INT32_MAX)
        return std::nullopt;
    const std::optional<Platform::ProcessRecord> record = Platform::ProcessList::recordOfProcess(pid_t(number));
    if (!record || record->isZombie())
        return std::nullopt;
    return PkillBashScript::Process { QString::number(number), record->startTime };
}

} // namespace

// The ids go into the script unquoted, so a direct caller must pass plain decimal text.
PkillBashScript::PkillBashScript(QList<Process> processes)
    : m_processes(std::move(processes))
{
}

std::shared_ptr<PkillBashScript> PkillBashScript::initWithPIDs(const QStringList& pids)
{
    QList<Process> processes;
    for (const QString& pid : pids) {
        if (const auto process = runningProcess(pid))
            processes << *process;
    }
    return std::make_shared<PkillBashScript>(processes);
}

std::shared_ptr<PkillBashScript> PkillBashScript::initWithProcesses(const QStringList& names)
{
    const QSet<QString> wanted(names.begin(), names.end());
    QStringList pids;
    for (const Platform::RunningApplication& application : Platform::Workspace::runningApplications()) {
        const QString name = localizedNameOfApplication(application.bundlePath);
        // An application without a name is skipped even if the wanted names include an empty one.
        if (!name.isEmpty() && wanted.contains(name))
            pids << QString::number(application.pid);
    }
    // The ids are looked up again here, so an application that has quit in the meantime is left
    // out.
    return initWithPIDs(pids);
}

QString PkillBashScript::localizedNameOfApplication(const QString& bundlePath)
{
    return Platform::Workspace::localizedNameOfApplication(bundlePath);
}

QString PkillBashScript::buildScript()
{
    if (m_processes.isEmpty())
        return QString();
    // A process that is already gone counts as success, and so does one that disappears while
    // "kill" fails; only a process still running after a failed "kill" is a failure.
    QString text = ShellProcessTest::functionText()
        + QStringLiteral("function killIfStillRunning () {\n"
                         "    brisko_isStillRunning \"$1\" \"$2\" 2>/dev/null || return 0\n"
                         "    kill -9 -- \"$1\" || ! brisko_isStillRunning \"$1\" \"$2\" 2>/dev/null\n"
                         "}\n");
    for (const Process& process : m_processes)
        text += QStringLiteral("killIfStillRunning %1 %2 || failed=1\n").arg(process.pid).arg(process.startTime);
    text += QStringLiteral("[[ -z \"$failed\" ]]");
    return text;
}

std::shared_ptr<PkillBashScript> makePkillBashScriptWithPIDs(const QStringList& pids)
{
    return PkillBashScript::initWithPIDs(pids);
}
