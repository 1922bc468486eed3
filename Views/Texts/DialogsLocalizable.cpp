/*
 * Holds the wording of the alerts and small dialogs as pairs of table key and English fallback.
 * Each method makes one lookup through fixedText or formattedText, which bind this class's table
 * name and pass the work to CatalogueText. An alert is put together by calling its title, message
 * and button methods separately; the caller picks the matching variant and attaches the actions,
 * as nothing here knows which button was pressed.
 */
#include "Views/Texts/DialogsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(DialogsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// Used where a name or count is embedded. The format may come from the table instead of the
// English text, so a translated entry has to accept the same arguments.
QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        DialogsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString DialogsLocalizable::finderAlertAboutApplicationsTitle()
{
    return fixedText("FinderAlert_AboutApplications_Title", "Uninstalling Applications");
}

QString DialogsLocalizable::finderAlertAboutApplicationsText()
{
    return fixedText("FinderAlert_AboutApplications_Text",
        "Removing applications requires your confirmation in Finder.\nPlease confirm the removal.");
}

QString DialogsLocalizable::finderAlertAboutItemsTitle()
{
    return fixedText("FinderAlert_AboutItems_Title", "Items Removal");
}

// The wider wording for a mixed removal, while the applications variant names applications only.
// Both notices share the one Confirm and Cancel pair below.
QString DialogsLocalizable::finderAlertAboutItemsText()
{
    // The compiler joins adjacent literals with nothing between them, so the space before the
    // closing quote is what separates "the" from "removal." Keep it when rewrapping this or the
    // other split texts.
    return fixedText("FinderAlert_AboutItems_Text",
        "Removing applications, system files or extensions requires your confirmation in Finder.\nPlease confirm the "
        "removal.");
}

QString DialogsLocalizable::finderAlertConfirmButtonTitle()
{
    return fixedText("FinderAlert_Button_Confirm", "Confirm");
}

QString DialogsLocalizable::finderAlertCancelButtonTitle()
{
    return fixedText("FinderAlert_Button_Cancel", "Cancel");
}

QString DialogsLocalizable::appUninstallDialogTitle()
{
    return fixedText("AppUninstallDialog_Title", "Select application");
}

// The key is matched letter by letter, so the table entry must use "Promt" exactly as written
// here. Changing it on one side only would bring back the English word.
QString DialogsLocalizable::appUninstallDialogPromt()
{
    return fixedText("AppUninstallDialog_Promt", "Select");
}

QString DialogsLocalizable::appUninstallResultDialogTitleAboutCantUninstall()
{
    return fixedText("AppUninstallResultDialog_Title_CantUninstall", "Can't uninstall the application");
}

QString DialogsLocalizable::appUninstallResultDialogTitleAboutCantReset()
{
    return fixedText("AppUninstallResultDialog_Title_CantReset", "Can't reset the application");
}

// The format already puts quotation marks around the name, so the caller passes it bare:
// "Example.app" appears as "Example.app" in quotes at the start of the sentence.
QString DialogsLocalizable::appUninstallResultDialogTextCantUninstallOurselfAppWithName(const QString& bundleFileName)
{
    return formattedText("AppUninstallResultDialog_TextCantUninstallOurself",
        "\"%@\" can't be modified or deleted because it\u2019s required by itself ;) ", { bundleFileName });
}

QString DialogsLocalizable::appUninstallResultDialogTextThatOSXRequiredAppWithName(const QString& bundleFileName)
{
    return formattedText("AppUninstallResultDialog_TextOSXRequiredAppName",
        "\"%@\" can't be modified or deleted because it\u2019s required by the OS X.", { bundleFileName });
}

QString DialogsLocalizable::appUninstallResultDialogDefaultButtonTitle()
{
    return fixedText("AppUninstallResultDialog_Button_OK", "OK");
}

QString DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertTitle()
{
    return fixedText(
        "SelectedGroupHasSystemOrSkipApplicationsAlert_Title", "Only the folder\u2019s items will be selected");
}

QString DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertMessage()
{
    return fixedText("SelectedGroupHasSystemOrSkipApplicationsAlert_Message",
        "The folder contains system applications or applications from the Skip List. The folder can\u2019t be "
        "removed.");
}

// The button keys of this alert name the button's role, not its words, so the label can change
// without touching the table key. The role still matters to the caller, which has to tie the right
// action to it.
QString DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertDefaultButtonTitle()
{
    return fixedText("SelectedGroupHasSystemOrSkipApplicationsAlert_Button_Default", "OK");
}

QString DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertAlternateButtonTitle()
{
    return fixedText("SelectedGroupHasSystemOrSkipApplicationsAlert_Button_Alternate", "Show in Finder");
}

QString DialogsLocalizable::partialSelectionWithCommonFilesAlertTitle()
{
    return fixedText("PartialSelectionWithCommonFilesAlert_Title", "Confirm the selection of common Service Files");
}

QString DialogsLocalizable::partialSelectionWithCommonFilesAlertMessage()
{
    return fixedText("PartialSelectionWithCommonFilesAlert_Message",
        "The selected service files are used by other applications.\nWould you like to select common files for "
        "removal?");
}

// Here the default button is the one that cancels, and selecting the common files takes the
// alternate button. The full-selection alert assigns its roles differently, so code handling the
// answers cannot use one mapping for both.
QString DialogsLocalizable::partialSelectionWithCommonFilesAlertDefaultButtonTitle()
{
    return fixedText("PartialSelectionWithCommonFilesAlert_Button_Default", "Cancel");
}

QString DialogsLocalizable::partialSelectionWithCommonFilesAlertAlternateButtonTitle()
{
    return fixedText("PartialSelectionWithCommonFilesAlert_Button_Alternate", "Select");
}

// The English title equals that of the partial-selection alert but has its own key, so either can
// be translated or reworded alone.
QString DialogsLocalizable::fullSelectionWithCommonFilesAlertTitle()
{
    return fixedText("FullSelectionWithCommonFilesAlert_Title", "Confirm the selection of common Service Files");
}

// One of two messages for the same alert: this one speaks of a single application, the next of a
// group. The caller has to choose, because neither method receives the selection.
QString DialogsLocalizable::fullSelectionWithCommonFilesAlertMessageAboutApp()
{
    return fixedText("FullSelectionWithCommonFilesAlert_Message_AboutApp",
        "The service files of the selected application are used by outside application\u2019s copy. Would you like to "
        "select common files for removal?");
}

QString DialogsLocalizable::fullSelectionWithCommonFilesAlertMessageAboutGroup()
{
    return fixedText("FullSelectionWithCommonFilesAlert_Message_AboutGroup",
        "The service files of the selected group of applications are used by outside applications\u2019 copies. Would "
        "you like to select common files for removal?");
}

QString DialogsLocalizable::fullSelectionWithCommonFilesAlertDefaultButtonTitle()
{
    return fixedText("FullSelectionWithCommonFilesAlert_Button_Default", "Keep Common Service Files");
}

// Cancel is the alternate button in this three-button alert. The default keeps the common files,
// and the third button selects all service files.
QString DialogsLocalizable::fullSelectionWithCommonFilesAlertAlternateButtonTitle()
{
    return fixedText("FullSelectionWithCommonFilesAlert_Button_Alternate", "Cancel");
}

QString DialogsLocalizable::fullSelectionWithCommonFilesAlertOtherButtonTitle()
{
    return fixedText("FullSelectionWithCommonFilesAlert_Button_Other", "Select All Service Files");
}

// The title is phrased as a question that the Yes and No buttons answer. Rewording it as a
// statement would leave those labels without a meaning.
QString DialogsLocalizable::closeAlertForRemoveFromNotificationTitle()
{
    return fixedText(
        "CloseAlertForRemoveFromNotification_Title", "Would you like to scan all applications on your disk?");
}

QString DialogsLocalizable::closeAlertForRemoveFromNotificationMessageForAppName(const QString& appName)
{
    return formattedText("CloseAlertForRemoveFromNotification_Message",
        "Launch %@ to find applications service files and remains.", { appName });
}

QString DialogsLocalizable::closeAlertForRemoveFromNotificationDoNotShowAgainCheckbox()
{
    return fixedText("CloseAlertForRemoveFromNotification_Checkbox_DoNotShowAgain", "Do not show this message again");
}

QString DialogsLocalizable::closeAlertForRemoveFromNotificationDefaultButtonTitle()
{
    return fixedText("CloseAlertForRemoveFromNotification_Button_Default", "Yes");
}

QString DialogsLocalizable::closeAlertForRemoveFromNotificationAlternateButtonTitle()
{
    return fixedText("CloseAlertForRemoveFromNotification_Button_Alternate", "No");
}

// Wording for exactly one browser, named in the title and again in the message. With several
// browsers, the count-based title and the nameless message replace this pair.
QString DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowserName(const QString& browserName)
{
    return formattedText("CloseWebBrowser_TitleForOne",
        "Web browser \u201C%@\u201D needs to be closed before Extensions removal", { browserName });
}

QString DialogsLocalizable::closeWebBrowsersAlertMessageWithBrowserName(const QString& browserName)
{
    return formattedText("CloseWebBrowser_MessageForOne",
        "Quit %@ and click Continue to remove the selected extensions.", { browserName });
}

// The English format has only a plural form, so it suits two or more browsers: 3 gives "3 web
// browsers need to be closed before Extensions removal". A single browser has its own title that
// uses the name.
QString DialogsLocalizable::closeWebBrowsersAlertTitleWithBrowsersCount(int64_t browsersCount)
{
    return formattedText("CloseWebBrowser_TitleForMany", "%lu web browsers need to be closed before Extensions removal",
        { qint64(browsersCount) });
}

QString DialogsLocalizable::closeWebBrowsersAlertMessageForManyBrowsers()
{
    return fixedText(
        "CloseWebBrowser_MessageForMany", "Quit web browsers and click Continue to remove the selected extensions.");
}

// Both browser messages tell the user to click "Continue", so this label and those two texts must
// change together, in the English fallbacks and in every translation.
QString DialogsLocalizable::closeWebBrowsersAlertContinueButton()
{
    return fixedText("CloseWebBrowser_Button_Continue", "Continue");
}

QString DialogsLocalizable::closeWebBrowsersAlertCancelButton()
{
    return fixedText("CloseWebBrowser_Button_Cancel", "Cancel");
}
