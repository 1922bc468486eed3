#pragma once

#include <QString>

// Whether Finder shows hidden files, and whether a path is hidden; asked
// before a file is revealed in Finder, to warn that it will not be seen.
class HiddensManager {
public:
    static HiddensManager& sharedManager();

    QString getFinderPlistPath() const;
    // True only when Finder's preferences exist, read as a dictionary and
    // hold a true "AppleShowAllFiles"; a missing or unreadable file counts
    // as hidden files not shown.
    bool isHiddensVisible() const;
    // True when the last path component begins with "."; false for no path.
    bool isItemHidden(const QString& path) const;

private:
    HiddensManager() = default;
};
