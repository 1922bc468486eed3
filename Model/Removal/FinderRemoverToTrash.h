#pragma once

#include "Model/Removal/FinderRemover.h"
#include "Model/Removal/UnlockedEntries.h"
#include "Platform/Foundation/FileReference.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

// The retry's move to the Trash, by the remove mode read at start: through
// Finder (mode 0, no administrator rights) or a shell script with
// administrator rights (any other mode, the default). Finder unlocks the
// entries and their locked folders as the user and locks nothing again: the
// remover gives each lock back itself (UnlockedEntries). While the script
// runs, the system's authentication dialog is brought to the front once it
// shows.
class FinderRemoverToTrash : public FinderRemover {
public:
    static inline const QString kSecurityAgentBundleIdentifier = QStringLiteral("com.apple.SecurityAgent");
    static constexpr double kSecurityAgentCheckInterval = 0.3;

    using FinderRemover::FinderRemover;

    bool start() override;

    // What the shell route wrote to the file: each moved path and where it
    // went, in order. None when the file is missing, is no regular file (or
    // a link), or holds more than MaxMovesFileSize bytes.
    static constexpr qint64 MaxMovesFileSize = 64 << 20;
    static QList<std::pair<QString, QString>> movesWritten(const QString& path);

protected:
    void handleTaskResult(const BashTaskExecutionResult& result) override;
    void recordMoves() override;

private:
    void scheduleSecurityAgentActivation();
    void activateSecurityAgentIfShown();
    void recordMovesOfShellScript();
    void recordMovesOfFinder();
    // Records that the entry now lies at the destination, so that the
    // references to it and to everything inside it follow.
    void recordMove(const FinderRemoveDataInfo& info, const QString& destination) const;

    bool m_shouldActivateSecurityAgent = false;
    bool m_throughFinder = false;
    // The shell route writes where each path went.
    QString m_movesFile;
    // What Finder is to unlock, locked again after it.
    UnlockedEntries m_unlocked;
    // Finder names nothing: what was in the Trash before tells what arrived.
    QSet<QString> m_trashBefore;
    // The identity of every entry inside each folder whose move may be a
    // copy to another device, by its path inside the folder: the copy
    // gives each of them a new one.
    QHash<QString, std::vector<std::pair<QString, Platform::FileReference::Identity>>> m_insideBefore;
};
