#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <sys/types.h>

namespace Platform {

// One running process of the user whose executable lies inside an
// application bundle (…/Name.app/Contents/MacOS/<executable>).
struct RunningApplication {
    pid_t pid = 0;
    QString bundleIdentifier; // empty when the bundle's Info.plist names none
    QString bundlePath;
    QString executablePath;
    // The name the Mac shows for it (see localizedNameOfApplication).
    QString localizedName;
    // When the process started (ProcessList): with the pid it names this one
    // process, never a later one that got the same pid.
    uint64_t startTime = 0;
};

// The workspace: what the program asks of the desktop about running
// applications.
class Workspace {
public:
    // The running applications of the current user, by process id. Processes
    // of other users, and those whose executable cannot be read, are left
    // out.
    static QList<RunningApplication> runningApplications();

    // The name the Mac shows for an application: the bundle's
    // CFBundleDisplayName, else its CFBundleName, else its file name without
    // ".app".
    static QString localizedNameOfApplication(const QString& bundlePath);

    // The application bundle that holds an executable at
    // <bundle>/Contents/MacOS/<name>, or a null QString.
    static QString applicationBundlePathForExecutable(const QString& executablePath);

    // The application registered under the identifier (LaunchServices), or
    // else the helper with that identifier that an application in
    // "/Applications" carries in its "Contents/Library/LoginItems", as the
    // Mac registers those with their application; a null QString for none.
    static QString absolutePathForAppBundleWithIdentifier(const QString& bundleIdentifier);
    // The same answer for each of the identifiers, in their order; the
    // applications are looked into once for all of them.
    static QStringList absolutePathsForAppBundlesWithIdentifiers(const QStringList& bundleIdentifiers);
};

} // namespace Platform
