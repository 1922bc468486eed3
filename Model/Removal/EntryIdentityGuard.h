#pragma once

#include "Platform/Foundation/FileReference.h"

#include <QString>

// The shell test that a root script passes before it acts on a path: the
// path is still the very entry that was examined (same device and inode),
// holds no "." or ".." component, and none of the folders on its way has
// become a symbolic link. Anything else is left alone.
class EntryIdentityGuard {
public:
    // The bash function "unchanged DEVICE INODE PATH".
    static QString functionText();
    // A call of it for the path, a complete shell command.
    static QString call(const QString& path, const Platform::FileReference::Identity& identity);
};
