#pragma once

#include <QString>

// The quoted shell form of a path for code that works with plain strings,
// and the tests of Finder's own bookkeeping files.
class ShellPathUtil {
public:
    // ShellPath(path).quoted().
    static QString shelledPath(const QString& path);
};

// "Icon?" or "Icon" followed by a carriage return: the file that holds a
// folder's custom icon. Exact comparison, case included.
bool isIconFileName(const QString& name);
// Exactly ".DS_Store".
bool isDSStoreFileName(const QString& name);
