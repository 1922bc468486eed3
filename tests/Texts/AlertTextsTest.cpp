/*
 * Registers the expected texts of three dialog tables and tests how values are put into them. The
 * rows are built while static data is set up, before any test runs, and describe for each key the
 * English format, the accessor and, where a value is inserted, the finished text. The tests below
 * add what a plain row doesn't show: names that look like format placeholders, and numbers written
 * by the rules of the user's locale. Both tests set the default locale and the main bundle
 * themselves and expect English wording, since their bundles are given no tables.
 */
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TextsTestUtil.h"
#include "Views/Texts/DialogsLocalizable.h"
#include "Views/Texts/DragAndDropLocalizable.h"
#include "Views/Texts/KnowledgeBaseUpdateDialogLocalizable.h"

namespace AlertTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

[[maybe_unused]] const int dialogsLocalizableRows = registerCatalogueRows(
    TableRows("DialogsLocalizable")
        .text("FinderAlert_AboutApplications_Title", "Uninstalling Applications",
            DialogsLocalizable::finderAlertAboutApplicationsTitle)
        .text("FinderAlert_AboutApplications_Text",
            "Removing applications requires your confirmation in Finder.\nPlease confirm the removal.",
            DialogsLocalizable::finderAlertAboutApplicationsText)
        .text("FinderAlert_AboutItems_Title", "Items Removal", DialogsLocalizable::finderAlertAboutItemsTitle)
        .text("FinderAlert_AboutItems_Text",
            "Removing applications, system files or extensions requires your confirmation in Finder.\nPlease confirm "
            "the removal.",
            DialogsLocalizable::finderAlertAboutItemsText)
        .text("FinderAlert_Button_Confirm", "Confirm", DialogsLocalizable::finderAlertConfirmButtonTitle)
        .text("FinderAlert_Button_Cancel", "Cancel", DialogsLocalizable::finderAlertCancelButtonTitle)
        .text("AppUninstallDialog_Title", "Select application", DialogsLocalizable::appUninstallDialogTitle)
        .text("AppUninstallDialog_Promt", "Select", DialogsLocalizable::appUninstallDialogPromt)
        .text("AppUninstallResultDialog_Title_CantUninstall", "Can't uninstall the application",
            DialogsLocalizable::appUninstallResultDialogTitleAboutCantUninstall)
        .text("AppUninstallResultDialog_Title_CantReset", "Can't reset the application",
            DialogsLocalizable::appUninstallResultDialogTitleAboutCantReset)
        .formatted(
            "AppUninstallResultDialog_TextCantUninstallOurself",
            "\"%@\" can't be modified or deleted because it\u2019s required by itself ;) ",
            [] {
                // The lambda fixes the sample name, so that the row holds something callable
                // without arguments, just like the plain accessors around it. The expected text
                // has to use the same name.
                return DialogsLocalizable::appUninstallResultDialogTextCantUninstallOurselfAppWithName("Pixel Forge");
            },
            "\"Pixel Forge\" can't be modified or deleted because it\u2019s required by itself ;) ")
        .formatted(
            "AppUninstallResultDialog_TextOSXRequiredAppName",
            "\"%@\" can't be modified or deleted because it\u2019s required by the OS X.",
            [] { return DialogsLocalizable::appUninstallResultDialogTextThatOSXRequiredAppWithName("Pixel Forge"); },
            "\"Pixel Forge\" can't be modified or deleted because it\u2019s required by the OS X.")
        .text(
            "AppUninstallResultDialog_Button_OK", "OK", DialogsLocalizable::appUninstallResultDialogDefaultButtonTitle)
        .text("SelectedGroupHasSystemOrSkipApplicationsAlert_Title", "Only the folder\u2019s items will be selected",
            DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertTitle)
        .text("SelectedGroupHasSystemOrSkipApplicationsAlert_Message",
            "The folder contains system applications or applications from the Skip List. The folder can\u2019t be "
            "removed.",
            DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertMessage)
        .text("SelectedGroupHasSystemOrSkipApplicationsAlert_Button_Default", "OK",
            DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertDefaultButtonTitle)
        .text("SelectedGroupHasSystemOrSkipApplicationsAlert_Button_Alternate", "Show in Finder",
            DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertAlternateButtonTitle)
        .text("PartialSelectionWithCommonFilesAlert_Title", "Confirm the selection of common Service Files",
            DialogsLocalizable::partialSelectionWithCommonFilesAlertTitle)
        .text("PartialSelectionWithCommonFilesAlert_Message",
            "The selected service files are used by other applications.\nWould you like to select common files for "
            "removal?",
            DialogsLocalizable::partialSelectionWithCommonFilesAlertMessage)
        .text("PartialSelectionWithCommonFilesAlert_Button_Default", "Cancel",
            DialogsLocalizable::partialSelectionWithCommonFilesAlertDefaultButtonTitle)
        .text("PartialSelectionWithCommonFilesAlert_Button_Alternate", "Select",
            DialogsLocalizable::partialSelectionWithCommonFilesAlertAlternateButtonTitle)
        .text("FullSelectionWithCommonFilesAlert_Title", "Confirm the selection of common Service Files",
            DialogsLocalizable::fullSelectionWithCommonFilesAlertTitle)
        .text("FullSelectionWithCommonFilesAlert_Message_AboutApp",
            "The service files of the selected application are used by outside application\u2019s copy. Would you like "
            "to select common files for removal?",
            DialogsLocalizable::fullSelectionWithCommonFilesAlertMessageAboutApp)
        .text("FullSelectionWithCommonFilesAlert_Message_AboutGroup",
            "The service files of the selected group of applications are used by outside applications\u2019 copies. "
            "Would you like to select common files for removal?",
            DialogsLocalizable::fullSelectionWithCommonFilesAlertMessageAboutGroup)
        .text("FullSelectionWithCommonFilesAlert_Button_Default", "Keep Common Service Files",
            DialogsLocalizable::fullSelectionWithCommonFilesAlertDefaultButtonTitle)
        .text("FullSelectionWithCommonFilesAlert_Button_Alternate", "Cancel",
            DialogsLocalizable::fullSelectionWithCommonFilesAlertAlternateButtonTitle)
        .text("FullSelectionWithCommonFilesAlert_Button_Other", "Select All Service Files",
            DialogsLocalizable::fullSelectionWithCommonFilesAlertOtherButtonTitle)
        .text("CloseAlertForRemoveFromNotification_Title", "Would you like to scan all applications on your disk?",
            DialogsLocalizable::closeAlertForRemoveFromNotificationTitle)
        .formatted(
            "CloseAlertForRemoveFromNotification_Message", "Launch %@ to find applications service files and remains.",
            [] { return DialogsLocalizable::closeAlertForRemoveFromNotificationMessageForAppName("Pixel Forge"); },
            "Launch Pixel Forge to find applications service files and remains.")
        .text("CloseAlertForRemoveFromNotification_Checkbox_DoNotShowAgain", "Do not show this message again",
            DialogsLocalizable::closeAlertForRemoveFromNotificationDoNotShowAgainCheckbox)
        .text("CloseAlertForRemoveFromNotification_Button_Default", "Yes",
            DialogsLocalizable::closeAlertForRemoveFromNotificationDefaultButtonTitle)
        .text("CloseAlertForRemoveFromNotification_Button_Alternate", "No",
            DialogsLocalizable::closeAlertForRemoveFromNotificationAlternateButtonTitle)
        .formatted(
            "CloseWebBrowser_TitleForOne", "Web browser \u201C%@\u201D needs to be closed before Extensions removal",
            [] { return DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowserName("Pixel Forge"); },
            "Web browser \u201CPixel Forge\u201D needs to be closed before Extensions removal")
        .formatted(
            "CloseWebBrowser_MessageForOne", "Quit %@ and click Continue to remove the selected extensions.",
            [] { return DialogsLocalizable::closeWebBrowsersAlertMessageWithBrowserName("Pixel Forge"); },
            "Quit Pixel Forge and click Continue to remove the selected extensions.")
        .formatted(
            "CloseWebBrowser_TitleForMany", "%lu web browsers need to be closed before Extensions removal",
            [] { return DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowsersCount(3); },
            "3 web browsers need to be closed before Extensions removal")
        .text("CloseWebBrowser_MessageForMany",
            "Quit web browsers and click Continue to remove the selected extensions.",
            DialogsLocalizable::closeWebBrowsersAlertMessageForManyBrowsers)
        .text("CloseWebBrowser_Button_Continue", "Continue", DialogsLocalizable::closeWebBrowsersAlertContinueButton)
        .text("CloseWebBrowser_Button_Cancel", "Cancel", DialogsLocalizable::closeWebBrowsersAlertCancelButton)
        .take());

[[maybe_unused]] const int dragAndDropLocalizableRows = registerCatalogueRows(
    TableRows("DragAndDropLocalizable")
        .formatted(
            "OverlayText_WithAbilityToRemoveApps",
            "Drag & Drop unneeded application from Finder to preview and uninstall it.\nAlso, you can drag "
            "applications "
            "to the %@\u2019s icon in the Dock.",
            [] { return DragAndDropLocalizable::overlayTextWithAppName("Pixel Forge", true); },
            "Drag & Drop unneeded application from Finder to preview and uninstall it.\nAlso, you can drag "
            "applications "
            "to the Pixel Forge\u2019s icon in the Dock.")
        .text("AutoAppearingOverlay_AbleToRemoveApps", "Drop unneeded application to uninstall it",
            [] { return DragAndDropLocalizable::autoAppearingOverlayWithAbleToRemoveApps(true); })
        .take());

[[maybe_unused]] const int knowledgeBaseUpdateDialogLocalizableRows = registerCatalogueRows(
    TableRows("KnowledgeBaseUpdateDialogLocalizable")
        .text("DialogUpToDateTitle", "Applications Data is up to date",
            KnowledgeBaseUpdateDialogLocalizable::upToDateTitle)
        .text("DialogUpToDateMessage", "You have the newest version of Applications Data already.",
            KnowledgeBaseUpdateDialogLocalizable::upToDateMessage)
        .text("DialogUpdatedTitle", "Applications Data was successfully updated",
            KnowledgeBaseUpdateDialogLocalizable::updatedTitle)
        .text("DialogUpdatedMessage", "Press the \u201CRescan\u201D button to find applications service files.",
            KnowledgeBaseUpdateDialogLocalizable::updatedMessage)
        .text("DialogCantUpdateTitle", "Can\u2019t update Applications Data",
            KnowledgeBaseUpdateDialogLocalizable::cantUpdateTitle)
        .text("DialogCantUpdateMessage", "Please check Internet connection.",
            KnowledgeBaseUpdateDialogLocalizable::cantUpdateMessage)
        .text("ButtonOk", "OK", KnowledgeBaseUpdateDialogLocalizable::okButtonTitle)
        .text("ButtonCancel", "Cancel", KnowledgeBaseUpdateDialogLocalizable::cancelButtonTitle)
        .text("ButtonRescan", "Rescan", KnowledgeBaseUpdateDialogLocalizable::rescanButtonTitle)
        .text("SilentUpdateAlert_Title", "Several new service files detected on your System",
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertTitle)
        .text("SilentUpdateAlert_Message", "Please rescan applications to apply changes.",
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertMessage)
        .text("SilentUpdateAlert_Button_Default", "Rescan",
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertDefaultButtonTitle)
        .text("SilentUpdateAlert_Button_Alternate", "Later",
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertAlernateButtonTitle)
        .take());

// Browser and file names are values of the format: a percent sign or a
// placeholder in them is shown as it is.
TEST(AlertTextsTest, NamesAreInsertedAsTheyAre)
{
    // Set here because another test in the process may have left a different default locale
    // behind.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // The bundle gets no tables, so the lookups below end at the built-in English.
    TestBundle().makeMain();
    // Holds what a formatter could trip over: a bare percent sign, an object placeholder, a count
    // placeholder and a positional one. If the finished text were scanned again after the
    // insertion, "%@" or "%2$@" would be replaced or dropped. Instead the close message must read
    // "Quit Browser 100% %@ %lu %2$@ and click Continue to remove the selected extensions."
    const QString name = QStringLiteral("Browser 100% %@ %lu %2$@");
    const std::pair<QString, QString> cases[] = {
        { DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowserName(name),
            QString::fromUtf8("Web browser \xE2\x80\x9C") + name
                + QString::fromUtf8("\xE2\x80\x9D needs to be closed before Extensions removal") },
        { DialogsLocalizable::closeWebBrowsersAlertMessageWithBrowserName(name),
            "Quit " + name + " and click Continue to remove the selected extensions." },
        { DialogsLocalizable::appUninstallResultDialogTextThatOSXRequiredAppWithName(name),
            "\"" + name
                + QString::fromUtf8("\" can't be modified or deleted because it\xE2\x80\x99s required by the OS X.") },
        { DragAndDropLocalizable::overlayTextWithAppName(name, true),
            "Drag & Drop unneeded application from Finder to preview and uninstall it.\nAlso, you can drag "
            "applications to "
            "the "
                + name + QString::fromUtf8("\xE2\x80\x99s icon in the Dock.") },
    };
    // Expectations instead of assertions, so a failing pair doesn't hide the ones after it.
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

// The number in the title follows the default locale even when the words around it are not
// translated: German digits are grouped with a dot, while the sentence stays English for want of a
// "de" table.
TEST(AlertTextsTest, TheBrowserCountIsWrittenTheUsersWay)
{
    // The choice of locale matters: under en_US the second count would be grouped with a comma, as
    // "1,001".
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle().makeMain();
    // Below a thousand there is nothing to group, so this shows the plain case: "%lu" becomes "2".
    EXPECT_EQ(DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowsersCount(2),
        "2 web browsers need to be closed before Extensions removal");
    // The first digit group appears at four digits: 1001 is written "1.001". A count printed
    // without regard to the locale would give "1001" and fail here, though it would pass with 2.
    EXPECT_EQ(DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowsersCount(1001),
        "1.001 web browsers need to be closed before Extensions removal");
}

} // namespace

} // namespace AlertTextsTestFile
