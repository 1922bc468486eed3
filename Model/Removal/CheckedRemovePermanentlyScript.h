#pragma once

#include "Model/ScriptExecution/BashScript.h"
#include "Model/Removal/EntryIdentityGuard.h"

#include <QList>
#include <QString>

#include <memory>

// The retry's permanent removal, with administrator rights: each path, while
// it is still the entry that was examined (EntryIdentityGuard), loses the
// immutable flags of its folder and its own, is deleted with everything
// below it, and its folder, and whatever stays of the entry itself (a
// locked file inside keeps it), get back the flags that were cleared. A
// file with other names (hard links) is not unlocked: it stays. The flags
// are read when the script is built. "/", the home folder and the Mac's
// system folders are refused, the whole script with them.
class CheckedRemovePermanentlyScript : public BashScript {
public:
    using Entry = EntryIdentityGuard::Entry;

    // With a removed file, each path whose entry is gone from its folder
    // after the script's rm is written there, NUL after each.
    explicit CheckedRemovePermanentlyScript(QList<Entry> entries, QString removedFile = {});
    static std::shared_ptr<CheckedRemovePermanentlyScript> make(QList<Entry> entries, QString removedFile = {});

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override;
    std::optional<Platform::Error> scriptRefusal() const override;

    const QList<Entry>& entries() const { return m_entries; }

private:
    const QList<Entry> m_entries;
    const QString m_removedFile;
};
