#pragma once

#include <QString>

#include <set>
#include <sys/types.h>

namespace Platform {

// The window server's list of on-screen windows, as far as the program asks
// it: which processes show a window now, and bringing such a process to the
// front. Programs of ours that show a window on behalf of the system (the
// administrator password prompt) register it here while it is on screen;
// the list lives in the user's private temporary folder.
class WindowList {
public:
    // The processes (of this user) with at least one window on screen; a
    // record of a process that has ended is dropped.
    static std::set<pid_t> onScreenWindowOwnerPids();
    // Asks the process to bring its windows to the front, ignoring other
    // applications; false when it shows none.
    static bool activateApplication(pid_t pid);

    // The showing side: a window of this process is on screen (or no longer
    // is). The identifier tells this process's windows apart.
    static bool registerOnScreenWindow(const QString& identifier);
    static void unregisterOnScreenWindow(const QString& identifier);
    // Whether another process asked this one to come to the front since the
    // last call (the request is taken).
    static bool takeActivationRequest();

    // "<temporary folder>/.windowlist".
    static QString listFolder();
};

} // namespace Platform
