/*
 * Carries the administrator and background-build choices for a script whose text holds no command.
 * Both flags can be changed after construction, and the getters return the value current at the
 * time of the call.
 */
#pragma once

#include "Model/ScriptExecution/BashScript.h"

// A script that does nothing: "# empty script :)".
class EmptyBashScript : public BashScript {
public:
    EmptyBashScript(bool requireAdminPrivileges, bool allowBackgroundBuild);

    bool requireAdminPrivileges() const override { return m_requireAdminPrivileges; }
    void setRequireAdminPrivileges(bool value) { m_requireAdminPrivileges = value; }
    bool allowBackgroundBuild() const override { return m_allowBackgroundBuild; }
    void setAllowBackgroundBuild(bool value) { m_allowBackgroundBuild = value; }
    QString buildScript() override;

private:
    bool m_requireAdminPrivileges;
    bool m_allowBackgroundBuild;
};
