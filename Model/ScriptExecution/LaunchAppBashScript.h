/*
 * Holds a list of applications and one kind for the whole list, so a single script cannot mix
 * paths and names. Neither changes after construction, so the check and the text work on the same
 * arguments.
 */
#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QStringList>

#include <memory>

// Opens applications with "open": by bundle path, or by name ("open -a").
class LaunchAppBashScript : public BashScript {
public:
    // Selects both the form of the "open" command and the check that each argument must pass.
    enum class ArgumentsType { Paths = 0, Names = 1 };

    static std::shared_ptr<LaunchAppBashScript> initWithPaths(const QStringList& paths);
    static std::shared_ptr<LaunchAppBashScript> initWithNames(const QStringList& names);
    LaunchAppBashScript(QStringList arguments, ArgumentsType type);

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override;
    std::optional<Platform::Error> scriptRefusal() const override;

    const QStringList& arguments() const { return m_arguments; }
    ArgumentsType argumentTypes() const { return m_argumentTypes; }

private:
    QStringList m_arguments;
    ArgumentsType m_argumentTypes;
};
