#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QStringList>

#include <memory>

// Clears the system-immutable, then the user-immutable flag of files
// before they are removed (with administrator rights; "schg" changes only
// as root). chflags always acts on a link itself (-h), never its target.
// With no path the script is empty.
class UnlockSystemLockedFilesScript : public BashScript {
public:
    explicit UnlockSystemLockedFilesScript(QStringList paths);

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override;
    std::optional<Platform::Error> scriptRefusal() const override;

    const QStringList& paths() const { return m_paths; }

private:
    QStringList m_paths;
};

std::shared_ptr<UnlockSystemLockedFilesScript> makeUnlockSystemLockedFilesScript(const QStringList& paths);
