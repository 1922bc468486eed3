#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

namespace Platform {

// One running process of the user whose executable lies inside an
// application bundle (…/Name.app/Contents/MacOS/<executable>).
struct RunningApplication {
    pid_t pid = 0;
    QString bundleIdentifier; // empty when the bundle's Info.plist names none
    QString bundlePath;
    QString executablePath;
};

// The workspace: what the program asks of the desktop about running
// applications.
class Workspace {
public:
    // The running applications of the current user, by process id. Processes
    // of other users, and those whose executable cannot be read, are left
    // out.
    static QList<RunningApplication> runningApplications();

    // The application bundle that holds an executable at
    // <bundle>/Contents/MacOS/<name>, or a null QString.
    static QString applicationBundlePathForExecutable(const QString& executablePath);
};

} // namespace Platform
