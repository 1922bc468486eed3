#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QStringList>

#include <memory>

// Asks Finder, through osascript, to unlock locked items and their locked
// folders and to move the paths to the Trash, in blocks of at most 10,000
// paths with an hour each; every AppleScript error of a block comes back as
// one error record. Paths that do not exist are left out; the state is read
// when the script is built.
class MoveToTrashUsingFinderBashScript : public BashScript {
public:
    static constexpr int kPathsPerBlock = 10000;

    explicit MoveToTrashUsingFinderBashScript(QStringList paths);

    bool requireAdminPrivileges() const override { return false; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override;
    std::optional<Platform::Error> scriptRefusal() const override;

    const QStringList& paths() const { return m_paths; }

private:
    QStringList m_paths;
};

std::shared_ptr<MoveToTrashUsingFinderBashScript> makeMoveToTrashUsingFinderBashScript(const QStringList& paths);
