#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QList>

#include <memory>

// Several scripts joined into one, so that they run as one task with at
// most one password prompt. Each part comes under its header line
// "# script <n> " and runs in a subshell of its own, so that one that ends
// with exit does not cut off the others. Every part must succeed: each one
// that fails is reported as an error record naming it ("Part 1 of 2 ended
// with status 3."), and the whole ends with the status of the first that
// failed. Always built in the background: its parts are built one after the
// other, each on the queue it allows, and waited for.
class CompoundBashScript : public BashScript {
public:
    static std::shared_ptr<CompoundBashScript> makeCompoundBashScript();

    bool requireAdminPrivileges() const override { return m_requireAdminPrivileges; }
    void setRequireAdminPrivileges(bool value) { m_requireAdminPrivileges = value; }
    bool allowBackgroundBuild() const override { return true; }

    // The compound needs administrator rights once any part does.
    virtual void append(const std::shared_ptr<BashScript>& script);
    virtual void removeAllScripts();
    virtual bool isEmpty() const { return m_scripts.isEmpty(); }
    // Never on the main thread: a part may need the main queue to build.
    QString buildScript() override;
    // The first refusal of a part.
    std::optional<Platform::Error> scriptRefusal() const override;

    const QList<std::shared_ptr<BashScript>>& scripts() const { return m_scripts; }

private:
    QList<std::shared_ptr<BashScript>> m_scripts;
    bool m_requireAdminPrivileges = false;
};
