#pragma once

#include <QString>

// Fresh temporary paths, random texts and an existence test that also counts
// a symbolic link whose target is missing.
class NSFileManagerUtils {
public:
    // A path for a new file in the user's private temporary folder, named
    // by 10 (or more, on a clash) random letters and digits, followed by "."
    // and the extension when it is not empty. Nothing is created.
    static QString getTempFilePathWithExt(const QString& extension = QString());
    // The path of a file with that name inside a new, empty folder made for
    // the caller alone (mode 0700). The folder is created exclusively: an
    // existing entry is never reused. Null when no folder could be made, or
    // when the name is not a plain file name (empty, "." or "..", or holding
    // a "/"), so that the file always lies inside the new folder.
    static QString getTempFilePathWithFileName(const QString& fileName);

    static QString randomStringWithLength(int length);
    static QString randomStringWithLength(int length, const QString& alphabet);

    // Exists when the path or its link target exists, or when it is a
    // symbolic link whose target is missing (then as a non-folder).
    static bool fileExistsWithoutTraversingSymbolicLinkAtPath(const QString& path, bool* isDirectory);
    static bool fileExistsWithoutTraversingSymbolicLinkAtPath(const QString& path);
    // Nothing is at the path (a link counts as there), as far as a look can
    // tell: only "no such entry" says so, never a look that was refused (a
    // folder on the way that may not be searched).
    static bool isMissingWithoutTraversingSymbolicLinkAtPath(const QString& path);
    static bool isFileAtPathSymbolicLink(const QString& path);
};
