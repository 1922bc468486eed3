#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QStringList>

#include <memory>

// Moves each path into its Trash folder with a shell function, run with
// administrator rights: the user's Trash, or "/Volumes/<name>/.Trashes/<uid>/"
// for a path on another volume (not the start-up volume's link to "/"). A
// name already taken there (by anything, a dangling link too) gets " 1",
// " 2"… before its extension, or after the whole name for a folder, the way
// Finder names a clash. The user's numeric id, home and Trash are fixed when
// the script is made, so that under sudo they stay the user's; a missing
// Trash folder is created owned by the user, mode 0700; a Trash that is a
// link is not used; every move is checked.
class MoveToTrashUsingShellBashScript : public BashScript {
public:
    explicit MoveToTrashUsingShellBashScript(QStringList paths);

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return m_allowBackgroundBuild; }
    void setAllowBackgroundBuild(bool value) { m_allowBackgroundBuild = value; }
    QString buildScript() override;
    std::optional<Platform::Error> scriptRefusal() const override;

    // The shell function, as made for this user.
    const QString& contents() const { return m_contents; }
    const QStringList& paths() const { return m_paths; }

    static QString functionText(uint32_t uid, const QString& homeDirectory, const QString& trashDirectory);

private:
    QString m_contents;
    QStringList m_paths;
    bool m_allowBackgroundBuild = true;
};

std::shared_ptr<MoveToTrashUsingShellBashScript> makeMoveToTrashUsingShellBashScript(const QStringList& paths);
