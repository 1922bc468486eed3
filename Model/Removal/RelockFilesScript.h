#pragma once

#include "Model/ScriptExecution/BashScript.h"
#include "Platform/Foundation/FileReference.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// Gives the items that the unlock before a removal cleared their immutable
// flags back, with administrator rights (only root sets "schg"): each item
// still at its place, and still the entry that was unlocked
// (EntryIdentityGuard), gets the flags it had. What moved or went keeps
// nothing of it.
class RelockFilesScript : public BashScript {
public:
    struct Entry {
        QString path;
        Platform::FileReference::Identity identity;
        uint32_t flags = 0; // FileFlags bits
    };

    explicit RelockFilesScript(QList<Entry> entries);

    bool requireAdminPrivileges() const override { return true; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override;
    std::optional<Platform::Error> scriptRefusal() const override;

private:
    const QList<Entry> m_entries;
};
