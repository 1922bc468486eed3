#pragma once

#include <QString>

// Tests of a path against the folders that hold it.
class NSStringParentFolder {
public:
    // True when the path lies strictly inside the folder: it begins with the
    // folder path and the next character is "/". The folder itself is not
    // inside it; a folder written with a trailing slash matches nothing.
    static bool isInFolder(const QString& path, const QString& folder);
    // The enclosing application, preference-pane or kernel-extension bundle
    // of the path, or a null QString.
    static QString parentBundlePath(const QString& path);
};
