#pragma once

#include <QString>

// Told, on the walking thread, what the walk of the scan locations and of
// the Trash meets.
class FileManageAppsSearcherDelegate {
public:
    virtual ~FileManageAppsSearcherDelegate() = default;

    virtual void onFileManageAppsSearcherFoundAppWithPath(const QString& path) = 0;
    virtual void onFileManageAppsSearcherStartScanningPath(const QString& path) = 0;
    // Whether the Trash (in the home folder) may be walked.
    virtual bool isCanSearchInHomeFolder() const = 0;
    virtual void onFileManageAppsSearcherDone() { }
};
