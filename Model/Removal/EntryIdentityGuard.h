#pragma once

#include "Platform/Foundation/FileReference.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The shell test that a root script passes before it acts on a path: the
// path is still the very entry that was examined (same device and inode),
// holds no "." or ".." component, and none of the folders on its way has
// become a symbolic link. Anything else is left alone.
//
// A folder on the way may still become a link between that test and the
// command that acts, which would then act wherever the link leads: a block
// therefore enters the entry's folder, checks that it is the very folder
// (and the entry the very entry) it meant, and acts on the entry by its
// name from there, so that nothing done to the folders above can change
// what it reaches.
class EntryIdentityGuard {
public:
    // An entry as it was examined, for a script that checks it.
    struct Entry {
        QString path;
        Platform::FileReference::Identity identity;
    };
    static QStringList pathsOf(const QList<Entry>& entries);

    // The bash functions "unchanged DEVICE INODE PATH", "enterfolder
    // FOLDERDEVICE FOLDERINODE FOLDER DEVICE INODE NAME" (the latter in a
    // subshell of its own, since it changes the working folder) and
    // "soleentry PATH": the entry is a folder (no link) or has no other
    // name, so that flags cleared there are cleared nowhere else (a hard
    // link's flags are the file's, under every name).
    static QString functionText();
    // A call of "unchanged" for the path, a complete shell command.
    static QString call(const QString& path, const Platform::FileReference::Identity& identity);

    // The commands for one entry, given its name relative to its folder
    // (quoted for the shell); they may set "failed" or "exit 1".
    using Commands = std::function<QString(const QString& name)>;
    // The block for one entry: the commands run in a subshell inside the
    // entry's folder once the path, the folder (its identity now, when the
    // script is built) and the entry were checked; `onFailure` runs when
    // any check or command failed, also when the path has no folder or the
    // folder cannot be examined now.
    static QString block(const QString& path, const Platform::FileReference::Identity& identity,
        const Commands& commands, const QString& onFailure);
};
