#pragma once

#include "Model/ScriptExecution/PkillBashScript.h"

#include <memory>

// Ends the user's own applications before a removal: as the user, never as
// root (they are the user's processes), each checked by its id and start
// time just before it is killed.
class UserPkillBashScript : public PkillBashScript {
public:
    // The processes of those ids that run now; none when no process is
    // left, so that nothing runs and no password is asked for.
    static std::shared_ptr<UserPkillBashScript> initWithPIDs(const QStringList& pids);
    using PkillBashScript::PkillBashScript;

    bool requireAdminPrivileges() const override { return false; }
};
