#pragma once

#include <QString>
#include <QUrl>

// Whether the user gave the program Full Disk Access, and where it is
// granted. Nothing is cached: every answer reads the disk afresh.
class FullDiskAccessManager {
public:
    static const QUrl& fullDiskAccessUrl();
    // The file that only a program with Full Disk Access may read.
    static const QString& fullDiskAccessTestFilePath();
    // True before 10.14 and whenever the test file is absent or readable;
    // false only when it exists and cannot be read.
    static bool fullAccessGranted();
};
