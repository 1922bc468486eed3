#pragma once

#include <QString>

#include <cstdint>

// Words of the general alerts and small dialogs: the Finder confirmation
// notice, the panel that picks an application to uninstall, the refusal to
// uninstall what the system or this program needs, the alerts about shared
// service files, the question after a removal requested from the helper, and
// the request to quit web browsers before their extensions are removed.
class DialogsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("DialogsLocalizable");

    // Notice shown before items are removed through Finder.
    static QString finderAlertAboutApplicationsTitle();
    static QString finderAlertAboutApplicationsText();
    static QString finderAlertAboutItemsTitle();
    static QString finderAlertAboutItemsText();
    static QString finderAlertConfirmButtonTitle();
    static QString finderAlertCancelButtonTitle();

    // Panel in which an application to uninstall or reset is picked.
    static QString appUninstallDialogTitle();
    static QString appUninstallDialogPromt();

    // Refusal to uninstall or reset an application; the texts take the bundle's
    // file name.
    static QString appUninstallResultDialogTitleAboutCantUninstall();
    static QString appUninstallResultDialogTitleAboutCantReset();
    static QString appUninstallResultDialogTextCantUninstallOurselfAppWithName(const QString& bundleFileName);
    static QString appUninstallResultDialogTextThatOSXRequiredAppWithName(const QString& bundleFileName);
    static QString appUninstallResultDialogDefaultButtonTitle();

    // Alert about a folder group with system or skipped applications.
    static QString selectedGroupHasSystemOrSkipApplicationsAlertTitle();
    static QString selectedGroupHasSystemOrSkipApplicationsAlertMessage();
    static QString selectedGroupHasSystemOrSkipApplicationsAlertDefaultButtonTitle();
    static QString selectedGroupHasSystemOrSkipApplicationsAlertAlternateButtonTitle();

    // Alerts about service files that other applications use too.
    static QString partialSelectionWithCommonFilesAlertTitle();
    static QString partialSelectionWithCommonFilesAlertMessage();
    static QString partialSelectionWithCommonFilesAlertDefaultButtonTitle();
    static QString partialSelectionWithCommonFilesAlertAlternateButtonTitle();
    static QString fullSelectionWithCommonFilesAlertTitle();
    static QString fullSelectionWithCommonFilesAlertMessageAboutApp();
    static QString fullSelectionWithCommonFilesAlertMessageAboutGroup();
    static QString fullSelectionWithCommonFilesAlertDefaultButtonTitle();
    static QString fullSelectionWithCommonFilesAlertAlternateButtonTitle();
    static QString fullSelectionWithCommonFilesAlertOtherButtonTitle();

    // Window after a removal requested from the helper; the message takes the
    // product's name.
    static QString closeAlertForRemoveFromNotificationTitle();
    static QString closeAlertForRemoveFromNotificationMessageForAppName(const QString& appName);
    static QString closeAlertForRemoveFromNotificationDoNotShowAgainCheckbox();
    static QString closeAlertForRemoveFromNotificationDefaultButtonTitle();
    static QString closeAlertForRemoveFromNotificationAlternateButtonTitle();

    // Request to quit web browsers before their extensions are removed.
    static QString closeWebBrowsersAlertTitleWithBrowserName(const QString& browserName);
    static QString closeWebBrowsersAlertMessageWithBrowserName(const QString& browserName);
    static QString closeWebBrowsersAlertTitleWithBrowsersCount(int64_t browsersCount);
    static QString closeWebBrowsersAlertMessageForManyBrowsers();
    static QString closeWebBrowsersAlertContinueButton();
    static QString closeWebBrowsersAlertCancelButton();
};
