#pragma once

#include <QString>

// Title and block labels of the scan-results summary. The guided tour shows
// the same title through this catalogue.
class ScanResultsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("ScanResultsLocalizable");

    // The summary's title and the label of each block's second line.
    static QString title();
    static QString applicationsUnused();
    static QString extensionsStartupItems();
    static QString remainsTotalFiles();
};
