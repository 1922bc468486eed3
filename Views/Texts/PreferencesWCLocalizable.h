#pragma once

#include <QString>

// Words of the preferences window: title and tabs, the options of the
// General tab, the skip list, the Remove tab and the Locations tab with its
// alert and open panel.
class PreferencesWCLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("PreferencesWCLocalizable");

    // Window and tabs.
    static QString windowTitle();
    static QString generalTabTitle();
    static QString skipListTabTitle();
    static QString locationsTabTitle();
    static QString removeTabTitle();

    // General tab. The description of the anonymous-data option carries the
    // tag "link".
    static QString checkRemovedForCompleteCleanUpTitle();
    static QString checkRemovedForCompleteCleanUpDescriptionWithAppName(const QString& appName);
    static QString searchInSystemFoldersTitle();
    static QString searchInSystemFoldersDescription();
    static QString sendAnonymousUsageDataTitle();
    static QString sendAnonymousUsageDataDescription();
    static QString largeAndOldFilesTitle();
    static QString displaySystemApplicationsTitle();
    static QString displaySystemApplicationsDescription();

    // Lowest marks of the age and size sliders, apart so that a translation
    // may word them differently.
    static QString filterFilesOfAllAge();
    static QString filterFilesOfAllSize();

    // Skip List tab.
    static QString skipListTableSectionFoldersTitle();
    static QString skipListTableSectionApplicationsTitle();
    static QString skipListTableSectionRemainsTitle();
    static QString skipListTableFooterHint();
    static QString skipListTableTitle();
    static QString skipListAddButtonLabel();
    static QString skipListTableRevealInFinderButtonToolTip();

    // Remove tab.
    static QString removeFilesPermanentlyTitle();
    static QString removeFilesPermanentlyDescription();
    static QString logRemovedFilesTitle();
    static QString showSuccessfulRemoveWindowTitle();
    static QString showLogsButtonTitle();

    // Locations tab.
    static QString locationsButtonsDescriptionText();
    static QString locationsTableTitle();
    static QString showRecomendationToAddToLocationsCheckboxTitle();
    static QString showRecomendationToAddToLocationsDescription();

    // Alert after the list of locations changed.
    static QString rescanAlertAfterChangeLocationsListTitle();
    static QString rescanAlertAfterChangeLocationsListMessage();
    static QString rescanAlertAfterChangeLocationsListDefaultButton();
    static QString rescanAlertAfterChangeLocationsListAlternateButton();

    // Open panel adding a location.
    static QString addPathToLocationsAlertTitle();
    static QString addPathToLocationsAlertButton();
};
