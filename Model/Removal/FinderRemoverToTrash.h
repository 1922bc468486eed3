#pragma once

#include "Model/Removal/FinderRemover.h"

#include <QSet>
#include <QString>

// The retry's move to the Trash, by the remove mode read at start: through
// Finder (mode 0, no administrator rights) or a shell script with
// administrator rights (any other mode, the default). While the script runs,
// the system's authentication dialog is brought to the front once it shows.
class FinderRemoverToTrash : public FinderRemover {
public:
    static inline const QString kSecurityAgentBundleIdentifier = QStringLiteral("com.apple.SecurityAgent");
    static constexpr double kSecurityAgentCheckInterval = 0.3;

    using FinderRemover::FinderRemover;

    bool start() override;

protected:
    void handleTaskResult(const BashTaskExecutionResult& result) override;
    void recordMoves() override;

private:
    void scheduleSecurityAgentActivation();
    void activateSecurityAgentIfShown();
    void recordMovesOfShellScript();
    void recordMovesOfFinder();

    bool m_shouldActivateSecurityAgent = false;
    bool m_throughFinder = false;
    // The shell route writes where each path went.
    QString m_movesFile;
    // Finder names nothing: what was in the Trash before tells what arrived.
    QSet<QString> m_trashBefore;
};
