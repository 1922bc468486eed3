#pragma once

#include "Model/ScriptExecution/MoveToTrashUsingShellBashScript.h"
#include "Model/Removal/EntryIdentityGuard.h"

#include <QList>
#include <QString>

#include <memory>

// The shell route of the retry to the Trash, with administrator rights: each
// path moves into the Trash of its volume only while it is still the entry
// that was examined (EntryIdentityGuard), and every move is written, as
// "from" NUL "to" NUL, to the moves file, so that the program's references
// follow it. A locked folder loses its immutable flags for the move out of
// it and gets them back after it.
class CheckedMoveToTrashScript : public MoveToTrashUsingShellBashScript {
public:
    using Entry = EntryIdentityGuard::Entry;

    CheckedMoveToTrashScript(QList<Entry> entries, QString movesFile);
    static std::shared_ptr<CheckedMoveToTrashScript> make(QList<Entry> entries, QString movesFile);

    QString buildScript() override;

private:
    const QList<Entry> m_entries;
    const QString m_movesFile;
};
