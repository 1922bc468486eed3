#pragma once

#include "Model/ScriptExecution/BashScript.h"
#include "Model/ScriptExecution/BashSudoLauncherPathSettings.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>

// The privileged launcher's daemon: a loop run as root that runs each
// wrapper the launcher leaves in the conversation folder and deletes it.
// Before every run it checks that the folder is still the user's own
// (owner, mode 0700, not a link) and the wrapper a regular file of the
// user's; when not, it runs nothing, keeps the files and ends. It ends at
// the termination flag and when the program (its pid and start time,
// fixed in the script) is gone, removing the conversation folder. Its body
// is one function called on the last line, so a rewrite of the file cannot
// change what runs.
class BashSudoLauncherDaemonScript : public BashScript {
public:
    struct Owner {
        pid_t programPid = 0;
        uint64_t programStartTime = 0;
        // The files must have the owner this path has (the user's home):
        // under the nested namespace of sudo the user's id reads 0, so the
        // owner is compared in the namespace the daemon runs in.
        QString ownerReferencePath;
        // The owner's id in the daemon's namespace, when it is known (tests).
        std::optional<uint32_t> ownerId;
    };

    BashSudoLauncherDaemonScript(const BashSudoLauncherPathSettings& settings, const Owner& owner);

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override { return m_bash; }

    // The program itself, with the user's home as the owner reference.
    static Owner thisProgram();

private:
    QString m_bash;
};
