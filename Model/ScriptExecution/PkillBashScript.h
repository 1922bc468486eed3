#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <memory>

// Ends processes at once (kill -9). Each process is recorded with its
// start time when the script is made, and killed only while its id still
// names that process, so that a process that ended and whose id was reused
// is never hit. With no process the script is empty.
class PkillBashScript : public BashScript {
public:
    struct Process {
        QString pid; // decimal
        uint64_t startTime = 0;
    };

    // The processes of those ids (decimal texts; others are left out, as
    // are ids that name no running process now).
    static std::shared_ptr<PkillBashScript> initWithPIDs(const QStringList& pids);
    // The running applications whose localized name is one of the names
    // (exact comparison), looked up now.
    static std::shared_ptr<PkillBashScript> initWithProcesses(const QStringList& names);
    explicit PkillBashScript(QList<Process> processes);

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override;

    const QList<Process>& processes() const { return m_processes; }

    // The name the Mac shows for a running application: the bundle's
    // CFBundleDisplayName, else CFBundleName, else its file name without
    // ".app".
    static QString localizedNameOfApplication(const QString& bundlePath);

private:
    QList<Process> m_processes;
};

std::shared_ptr<PkillBashScript> makePkillBashScriptWithPIDs(const QStringList& pids);
