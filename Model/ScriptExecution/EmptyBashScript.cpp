/*
 * Keeps the caller's two flags and returns one bash comment line, whatever their values are.
 */
#include "Model/ScriptExecution/EmptyBashScript.h"

EmptyBashScript::EmptyBashScript(bool requireAdminPrivileges, bool allowBackgroundBuild)
    : m_requireAdminPrivileges(requireAdminPrivileges)
    , m_allowBackgroundBuild(allowBackgroundBuild)
{
}

QString EmptyBashScript::buildScript()
{
    return QStringLiteral("# empty script :)");
}
