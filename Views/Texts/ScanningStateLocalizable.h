#pragma once

#include <QString>

// The line under the animation of the scanning pane.
class ScanningStateLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("ScanningStateLocalizable");

    // While applications are searched, and once the related-file search starts.
    static QString scanningDirectoryDescriptionForScanningApplications();
    static QString scanningDirectoryDescriptionForScanningServiceFiles();
};
