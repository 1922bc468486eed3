#pragma once

#include <QString>

namespace Platform {

// Alias files of the Mac. Here every alias is a symbolic link: resolving
// one follows the link (and links it leads to) to the item it names.
class AliasFile {
public:
    // The path is itself a symbolic link (its target is not looked at).
    static bool isAliasFile(const QString& path);
    // The absolute path of the existing item the alias leads to; null when
    // the path is no alias, the target does not exist or the links loop.
    static QString resolve(const QString& path);
};

} // namespace Platform
