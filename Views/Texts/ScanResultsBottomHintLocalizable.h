#pragma once

#include <QString>

#include <cstdint>

// Hints of the pane shown when no application is selected, and the first
// line of the pane shown while dropped applications are searched.
class ScanResultsBottomHintLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("ScanResultsBottomHintLocalizable");

    // Hints shown when no application is selected.
    static QString waitForSelectApplication();
    static QString selectApplication();
    static QString dragAndDropApplication();
    static QString hintsConjunction();

    // First line while dropped applications are searched. The English text
    // shows no number; a translation may use the count through its plural
    // dictionary.
    static QString searchingServiceFilesAfterDragAndDropWithCountOfApps(int64_t countOfApps);
};
