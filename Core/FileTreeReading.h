#pragma once

#include <cstdint>

class FileItem;

// What the reader of a file tree will use of it, told to the tree while it is
// built so that it holds no more: a walk that drops every plain file at a
// level need not have them made, and a folder it does not go into need not
// be listed. Levels count from the root (0), its direct entries being 1; the
// root's own entries are always listed.
class FileTreeReading {
public:
    virtual ~FileTreeReading() = default;

    // Whether entries that are neither folders nor symbolic links are of any
    // use at the level. When not, the tree leaves them out unexamined, but
    // for those named like the entries that tell a bundle ("Contents",
    // "Info.plist", in any case): whether a folder is one is read from its
    // entries.
    virtual bool usesPlainFilesAt(int32_t level) const = 0;
    // Whether the entries of the folder, examined already, are listed; a
    // folder left unlisted has no children loaded.
    virtual bool readsEntriesOf(const FileItem& folder, int32_t level) const = 0;
};
