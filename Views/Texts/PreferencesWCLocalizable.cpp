/*
 * Supplies the wording of the preferences window, from the tab names to the rescan alert. Each
 * method pairs a literal key with its English wording and hands both to one of two helpers, which
 * add this class's table name and call CatalogueText. Only the description that names the
 * application goes through the formatting helper; the other texts are fixed. The key prefixes
 * GeneralTab_, SkipList_, RemoveTab_ and LocationsTab_ group the entries by tab, while the window
 * and tab titles have none.
 */
#include "Views/Texts/PreferencesWCLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

// The keys are plain ASCII, so Latin-1 decoding is enough for them, but the English wording needs
// UTF-8: the opening curly quote in the hints below is three bytes there, E2 80 98, and Latin-1
// would turn it into three characters.
QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        PreferencesWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// The arguments are meant for the placeholders of the wording, so their number, order and types
// must suit the text behind the key as well as the English one.
QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        PreferencesWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString PreferencesWCLocalizable::windowTitle()
{
    return fixedText("WindowTitle", "Preferences");
}

QString PreferencesWCLocalizable::generalTabTitle()
{
    return fixedText("GeneralTabTitle", "General");
}

QString PreferencesWCLocalizable::skipListTabTitle()
{
    return fixedText("SkipListTabTitle", "Skip List");
}

QString PreferencesWCLocalizable::locationsTabTitle()
{
    return fixedText("LocationsTabTitle", "Locations");
}

QString PreferencesWCLocalizable::removeTabTitle()
{
    return fixedText("RemoveTabTitle", "Remove");
}

QString PreferencesWCLocalizable::checkRemovedForCompleteCleanUpTitle()
{
    return fixedText(
        "GeneralTab_CheckRemovedForCompleteCleanUpTitle", "Check Removed Applications for a Complete Cleanup");
}

// The only argument is meant for %@: with appName "Demo" the second sentence begins "Demo searches
// all service files". An empty name would leave that sentence without a subject.
QString PreferencesWCLocalizable::checkRemovedForCompleteCleanUpDescriptionWithAppName(const QString& appName)
{
    return formattedText("GeneralTab_CheckRemovedForCompleteCleanUpDescription",
        "Notify when any application is removed to the Trash. %@ searches all service files and related items to "
        "uninstall the application correctly.",
        { appName });
}

QString PreferencesWCLocalizable::searchInSystemFoldersTitle()
{
    return fixedText("GeneralTab_SearchInSystemFoldersTitle", "Search Service files in the System folders");
}

QString PreferencesWCLocalizable::searchInSystemFoldersDescription()
{
    return fixedText("GeneralTab_SearchInSystemFoldersDescription",
        "Turning on this option results on displaying of service files in the system folders.");
}

QString PreferencesWCLocalizable::sendAnonymousUsageDataTitle()
{
    return fixedText("GeneralTab_SendAnonymousUsageDataTitle", "Send anonymous usage data");
}

// The link tags mark the words to be made clickable but carry no address, so the caller has to
// supply the target. The three spaces before the tag are part of the wording.
QString PreferencesWCLocalizable::sendAnonymousUsageDataDescription()
{
    return fixedText("GeneralTab_SendAnonymousUsageDataDescription",
        "No sensitive data is collected, and we don't receive any information that could tell us who you are.   "
        "<link>Learn More.</link>");
}

QString PreferencesWCLocalizable::largeAndOldFilesTitle()
{
    return fixedText("GeneralTab_LargeAndOldFilesTitle", "Large & Old Files and Applications");
}

QString PreferencesWCLocalizable::displaySystemApplicationsTitle()
{
    return fixedText("GeneralTab_DisplaySystemApplicationsTitle", "Display System Applications");
}

// The adjacent literals join into one string, which is why each piece but the last ends in a
// space; without it two words would run together.
QString PreferencesWCLocalizable::displaySystemApplicationsDescription()
{
    return fixedText("GeneralTab_DisplaySystemApplicationsDescription",
        "Turning on this option results on displaying of all system applications. Some applications and its service "
        "files are strongly required by the system and its deletion may cause system damage. Enable the option if you "
        "really understand possible outcomes.");
}

QString PreferencesWCLocalizable::filterFilesOfAllAge()
{
    return fixedText("GeneralTab_FilterFilesOfAllAge", "All");
}

QString PreferencesWCLocalizable::filterFilesOfAllSize()
{
    return fixedText("GeneralTab_FilterFilesOfAllSize", "All");
}

QString PreferencesWCLocalizable::skipListTableSectionFoldersTitle()
{
    return fixedText("SkipList_tableSectionFoldersTitle", "Folders");
}

QString PreferencesWCLocalizable::skipListTableSectionApplicationsTitle()
{
    return fixedText("SkipList_tableSectionApplicationsTitle", "Applications");
}

QString PreferencesWCLocalizable::skipListTableSectionRemainsTitle()
{
    return fixedText("SkipList_tableSectionRemainsTitle", "Remains");
}

// One string holds both hints, split by the newline, so its label needs room for at least two
// lines. The signs in curly quotes name the buttons and have to match what those buttons show.
QString PreferencesWCLocalizable::skipListTableFooterHint()
{
    return fixedText("SkipList_tableFooterHint",
        "Press \u2018+\u2019 to add applications or extensions to the Skip List.\nPress \u2018-\u2019  to remove "
        "selected items from the Skip List.");
}

QString PreferencesWCLocalizable::skipListTableTitle()
{
    return fixedText("SkipList_tableTitle", "Folders, applications and extensions to skip from scanning:");
}

// The key names the open panel's button. The Locations panel has its own entry for the same word,
// so changing one leaves the other as it was.
QString PreferencesWCLocalizable::skipListAddButtonLabel()
{
    return fixedText("SkipList_openPanelButtonLabel", "Add");
}

QString PreferencesWCLocalizable::skipListTableRevealInFinderButtonToolTip()
{
    return fixedText("SkipList_revealInFinderButtonToolTip", "Reveal in Finder");
}

QString PreferencesWCLocalizable::removeFilesPermanentlyTitle()
{
    return fixedText("RemoveTab_RemoveFilesPermanentlyTitle", "Remove files permanently");
}

QString PreferencesWCLocalizable::removeFilesPermanentlyDescription()
{
    return fixedText("RemoveTab_RemoveFilesPermanentlyDescription",
        "Enable the option to remove files instantly without moving into Trash.");
}

QString PreferencesWCLocalizable::logRemovedFilesTitle()
{
    return fixedText("RemoveTab_LogRemovedFilesTitle", "Log removed files");
}

QString PreferencesWCLocalizable::showSuccessfulRemoveWindowTitle()
{
    return fixedText(
        "RemoveTab_ShowSuccessfulRemoveWindowTitle", "Show the confirmation window after successful removal");
}

QString PreferencesWCLocalizable::showLogsButtonTitle()
{
    return fixedText("RemoveTab_ShowLogsButtonTitle", "Show Logs");
}

// Built like the hint of the skip list but kept under its own key, so a change to the button signs
// has to be made in both.
QString PreferencesWCLocalizable::locationsButtonsDescriptionText()
{
    return fixedText("LocationsTab_ButtonsDescriptionText",
        "Press \u2018+\u2019 to add a folder for applications search.\nPress \u2018-\u2019  to remove selected folders "
        "from the Locations list.");
}

QString PreferencesWCLocalizable::locationsTableTitle()
{
    return fixedText("LocationsTab_TableTitle", "Folders to search for applications and extensions:");
}

// The key shares the method's spelling with one m, but the two are independent: renaming the
// method must leave the key alone unless the table entry changes too.
QString PreferencesWCLocalizable::showRecomendationToAddToLocationsCheckboxTitle()
{
    return fixedText("LocationsTab_ShowRecomendationToAddToLocationsCheckboxTitle",
        "Show recommendations to add folders to the Locations list");
}

QString PreferencesWCLocalizable::showRecomendationToAddToLocationsDescription()
{
    return fixedText("LocationsTab_ShowRecomendationToAddToLocationsDescription",
        "Notify when an application not from the Locations list is detected");
}

QString PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListTitle()
{
    return fixedText("LocationsTab_RescanAlert_Title", "Rescan applications to apply the changes");
}

QString PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListMessage()
{
    return fixedText("LocationsTab_RescanAlert_Message",
        "Applications will be being searched in the added folder and its subfolders too");
}

// Default and Alternate in the keys tell the two buttons apart: this one agrees to the rescan that
// the title asks for, the other puts it off.
QString PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListDefaultButton()
{
    return fixedText("LocationsTab_RescanAlert_Button_Default", "Rescan");
}

QString PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListAlternateButton()
{
    return fixedText("LocationsTab_RescanAlert_Button_Alternate", "Later");
}

QString PreferencesWCLocalizable::addPathToLocationsAlertTitle()
{
    return fixedText("LocationsTab_AddPanel_Title", "Choose additional folder for scanning");
}

QString PreferencesWCLocalizable::addPathToLocationsAlertButton()
{
    return fixedText("LocationsTab_AddPanel_Button", "Add");
}
