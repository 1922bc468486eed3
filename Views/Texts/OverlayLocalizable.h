#pragma once

#include <QString>

// Words of the slides of the guided tour. Some keys are spelt as the
// tables know them ("AplicationsTab_Title").
class OverlayLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("OverlayLocalizable");

    // Applications slide.
    static QString applicationsTabTitle();
    static QString applicationsTabDescription();

    // Extensions slide.
    static QString extensionsTabTitle();
    static QString extensionsTabDescription();

    // Remains slide.
    static QString remainsTabTitle();
    static QString remainsTabDescription1();
    static QString remainsTabDescription2();

    // Captions of the list controls.
    static QString applicationsListControllsFilterApplications();
    static QString applicationsListControllsSortApplications();
    static QString applicationsListControllsSearchApplications();

    // Select-application slide.
    static QString selectApplicationTitle();

    // Related-files slide.
    static QString appSearchResultRemoveFiles();
    static QString appSearchResultSelectUnneeded();
    static QString appSearchResultServiceFilesListTitle();

    // Summary slide.
    static QString previewSummary();

    // The title of the scan-results summary itself (its table and key), so the
    // slide repeats whatever the summary shows.
    static QString scanResultsTitle();

    // Line naming the tour's shortcut on every slide; carries the tag "b".
    static QString cmdShortcut();
};
