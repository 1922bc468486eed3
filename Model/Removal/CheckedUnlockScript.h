#pragma once

#include "Model/ScriptExecution/UnlockSystemLockedFilesScript.h"
#include "Model/Removal/EntryIdentityGuard.h"

#include <QList>
#include <QString>

#include <memory>

// The unlock before a removal, with administrator rights: each path loses
// its system-immutable, then its user-immutable flag only while it is
// still the entry whose lock was noted, inside the very folder it was in
// (EntryIdentityGuard). Anything else fails the script, and with it the
// removal, as a path that is gone does; but a file that has other names
// (hard links) keeps its lock, which is theirs too, and fails on its own.
class CheckedUnlockScript : public UnlockSystemLockedFilesScript {
public:
    using Entry = EntryIdentityGuard::Entry;

    explicit CheckedUnlockScript(QList<Entry> entries);

    QString buildScript() override;

private:
    const QList<Entry> m_entries;
};
