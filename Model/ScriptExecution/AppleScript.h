#pragma once

#include <QString>

// One packaged script of the program: the name of its handler file in the
// Application Scripts folder and the bundle resource that stores it.
struct AppleScript {
    QString nameInLibrary;
    QString bundleResourceName;
    QString bundleResourceExtension;

    // The handler that starts scripts: "startSeparateTask3" from "astask3.db".
    static const AppleScript separateTask;
};
