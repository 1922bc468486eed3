#pragma once

#include <QString>
#include <QUrl>

// Whether a path is an application bundle, and the bundle that encloses a
// path. A null QString means "no such bundle".
class ApplicationDirectoryUtils {
public:
    // The one application test of the program: a folder (links followed)
    // whose name ends with ".app" (case sensitive, like a package extension)
    // and that holds Contents/Info.plist. False for an empty path.
    static bool isApplicationAtPath(const QString& path);
    // The same test for a file URL; false for an empty or non-file URL.
    static bool isApplicationAtURL(const QUrl& url);

    // The outermost application bundle enclosing the path; neither the path
    // itself nor its direct parent is considered.
    static QString parentAppPathForPath(const QString& path);
    // Like parentAppPathForPath, and a ".prefpane" or ".kext" folder (any
    // case) counts as a bundle too.
    static QString parentBundlePathForPath(const QString& path);

private:
    static QString outermostEnclosingPrefix(const QString& path, bool acceptOtherBundles);
};
