#pragma once

#include "Model/ScriptExecution/MoveToTrashUsingShellBashScript.h"
#include "Platform/Foundation/FileReference.h"

#include <QList>
#include <QString>

#include <memory>

// The shell route of the retry to the Trash, with administrator rights: each
// path moves into the Trash of its volume only while it is still the entry
// that was examined (EntryIdentityGuard), and every move is written, as
// "from" NUL "to" NUL, to the moves file, so that the program's references
// follow it.
class CheckedMoveToTrashScript : public MoveToTrashUsingShellBashScript {
public:
    struct Entry {
        QString path;
        Platform::FileReference::Identity identity;
    };

    CheckedMoveToTrashScript(QList<Entry> entries, QString movesFile);
    static std::shared_ptr<CheckedMoveToTrashScript> make(QList<Entry> entries, QString movesFile);

    QString buildScript() override;

private:
    static QStringList pathsOf(const QList<Entry>& entries);

    const QList<Entry> m_entries;
    const QString m_movesFile;
};
