#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QStringList>

#include <memory>

// Deletes paths at once, with administrator rights: clears the immutable
// flags of each locked parent folder, then of each existing path, and
// removes it with everything below it. Paths that do not exist produce no
// line; the state is read when the script is built. "/", the home folder
// and the Mac's system folders are never removed: a script naming one is
// refused as a whole.
class RemovePermanentlyBashScript : public BashScript {
public:
    explicit RemovePermanentlyBashScript(QStringList paths);

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override;
    std::optional<Platform::Error> scriptRefusal() const override;

    const QStringList& paths() const { return m_paths; }

    // "/", a folder directly below it, the home folder, and the folders the
    // system keeps in /private.
    static bool isProtectedPath(const QString& path);

private:
    QStringList m_paths;
};

std::shared_ptr<RemovePermanentlyBashScript> makeRemovePermanentlyBashScript(const QStringList& paths);
