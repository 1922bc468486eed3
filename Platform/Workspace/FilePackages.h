#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>

namespace Platform {

// The package test of the workspace: which folders the user sees as one
// file. A folder is a package when its name ends with one of the bundle
// extensions below (letters compared without regard to case), or when it
// carries the package mark. A symbolic link is never a package, whatever it
// points to: walks never enter links, so neither may the package test.
// docs/packages.md lists the extensions and explains the mark.
class FilePackages {
public:
    // The extended attribute that marks a folder as a package.
    static inline const char* const PackageMarkAttribute = "user.com.apple.package";

    static bool isFilePackageAtPath(const QString& path);
    // The same for an entry already known to be a folder, not a link.
    static bool isFilePackageFolderAtPath(const QString& path);

    // The bundle extensions, without the leading ".", in their usual case.
    static const QStringList& packageExtensions();
    // Whether the last path component ends with "." and a bundle extension.
    static bool hasPackageExtension(const QString& path);

    // Sets or clears the package mark of a folder.
    static Error setPackageMark(const QString& path, bool marked);
    static bool hasPackageMark(const QString& path);
};

} // namespace Platform
