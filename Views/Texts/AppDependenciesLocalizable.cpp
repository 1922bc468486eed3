/*
 * Holds the English wording and the table keys of the related-files pane and hands them to
 * CatalogueText. Fixed sentences go through one helper; those that carry a count or a name go
 * through the other, which also passes a list of arguments. The methods keep no state and do not
 * choose between messages: the caller picks the one that fits the list, the filter or the item.
 * The keys are grouped by prefix, such as EmptySelection_ or ItemMenu_, and must match the table
 * exactly.
 */
#include "Views/Texts/AppDependenciesLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

// Decodes the English wording as UTF-8, since some texts here hold arrows and curly quotes; read
// as Latin-1, each of those would become several wrong characters.
QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        AppDependenciesLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// The arguments stand in the order of the placeholders in the English format, so a reordered
// format needs its list checked too.
QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        AppDependenciesLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString AppDependenciesLocalizable::selectServiceFiles()
{
    return fixedText("AppDependencies_SelectServiceFiles", "Select Service Files");
}

QString AppDependenciesLocalizable::selectAll()
{
    return fixedText("AppDependencies_SelectAll", "Select All");
}

QString AppDependenciesLocalizable::deselectAll()
{
    return fixedText("AppDependencies_DeselectAll", "Deselect All");
}

// The key speaks of scan results and the English of overall information; the lookup goes by the
// key, so the wording can change without it.
QString AppDependenciesLocalizable::showScanResults()
{
    return fixedText("AppDependencies_ShowScanResults", "Show Overall Information");
}

QString AppDependenciesLocalizable::groupItemsSummaryForFilesCount(int64_t filesCount, int64_t foldersCount)
{
    // The casts give QVariant the exact 64-bit type it has a constructor for; where int64_t is
    // long, the conversion would otherwise be ambiguous. Files come first: 3 and 1 give "3 file(s)
    // and 1 folder(s)".
    return formattedText(
        "GroupCell_ItemsSummary", "%d file(s) and %d folder(s)", { qint64(filesCount), qint64(foldersCount) });
}

QString AppDependenciesLocalizable::installed()
{
    return fixedText("AppInfoBar_Installed", "Installed");
}

QString AppDependenciesLocalizable::lastOpened()
{
    return fixedText("AppInfoBar_LastOpened", "Last Opened");
}

QString AppDependenciesLocalizable::size()
{
    return fixedText("AppInfoBar_Size", "Size");
}

// The plain key is for the unfiltered list and points to the Skip List. The two methods after it
// add _LargeAndOld and _Selected to the same key and tell the user to go back to the All Remains
// filter instead.
QString AppDependenciesLocalizable::noRemainsFound()
{
    return fixedText("EmptySelection_NoRemainsFound",
        "No remains found. Check the Skip List in the App Preferences to show skipped items.");
}

QString AppDependenciesLocalizable::noLargeAndOldRemains()
{
    return fixedText("EmptySelection_NoRemainsFound_LargeAndOld",
        "No Large & Old remains. Choose All Remains filter on the top of Remains list.");
}

QString AppDependenciesLocalizable::noSelectedRemains()
{
    return fixedText("EmptySelection_NoRemainsFound_Selected",
        "No selected remains. Choose All Remains filter on the top of Remains list.");
}

// Unlike the three messages before it, this one does not report an empty list; it asks the user to
// pick a remain.
QString AppDependenciesLocalizable::selectRemainsFromList()
{
    return fixedText("EmptySelection_SelectRemains",
        "Select remains on the left to preview and remove service files of applications that no longer presented on "
        "your Mac.");
}

// The applications have their own set of four messages, parallel to that of the remains, so a
// change to one set usually needs its counterpart looked at.
QString AppDependenciesLocalizable::noApplicationsFound()
{
    return fixedText("EmptySelection_NoApplicationsFound",
        "No applications found. Check the Skip List in the App Preferences to show skipped items.");
}

QString AppDependenciesLocalizable::noLargeAndOldApplications()
{
    return fixedText("EmptySelection_NoApplicationsFound_LargeAndOld",
        "No Large & Old items. Choose All Applications filter on the top of Applications list.");
}

QString AppDependenciesLocalizable::noSelectedApplications()
{
    return fixedText("EmptySelection_NoApplicationsFound_Selected",
        "No selected items. Choose All Applications filter on the top of Applications list.");
}

QString AppDependenciesLocalizable::selectApplicationsFromList()
{
    return fixedText("EmptySelection_SelectApplications",
        "Select an application on the left to complete uninstall it or preview and remove service files.");
}

// The searched text is passed as an argument and not joined into the wording, so what the user
// typed never becomes part of the format string.
QString AppDependenciesLocalizable::noRemainsForSearchRequest(const QString& searchText)
{
    return formattedText("EmptySelection_NoRemainsFound_SearchRequest", "No remains found for \"%@\".", { searchText });
}

QString AppDependenciesLocalizable::clearSearchField()
{
    return fixedText("EmptySelection_ClearSearchField", "Clear searched text to show all items.");
}

QString AppDependenciesLocalizable::noApplicationsForSearchRequest(const QString& searchText)
{
    return formattedText(
        "EmptySelection_NoApplicationsFound_SearchRequest", "No applications found for \"%@\".", { searchText });
}

QString AppDependenciesLocalizable::selectItem()
{
    return fixedText("ItemMenu_Select", "Select for Removal");
}

QString AppDependenciesLocalizable::deselectItem()
{
    return fixedText("ItemMenu_Deselect", "Deselect");
}

// Has the same English as itemCellOpenToolTip() but its own key, so the menu item and the tool tip
// can be translated apart and a change to one leaves the other as it was.
QString AppDependenciesLocalizable::revealItem()
{
    return fixedText("ItemMenu_Reveal", "Reveal in Finder");
}

QString AppDependenciesLocalizable::getInfoOfItem()
{
    return fixedText("ItemMenu_GetInfo", "Get Info");
}

QString AppDependenciesLocalizable::quickLookItem()
{
    return fixedText("ItemMenu_QuickLook", "Quick Look");
}

// The straight quotes belong to the format, so the name is passed without them: Notes.app gives
// Launch "Notes.app".
QString AppDependenciesLocalizable::launch(const QString& name)
{
    return formattedText("ItemMenu_Launch", "Launch \"%@\"", { name });
}

QString AppDependenciesLocalizable::lookUp(const QString& name)
{
    return formattedText("ItemMenu_LookUp", "Look Up \"%@\"", { name });
}

// The name stands in the middle of the sentence; a single format lets a translation move it, which
// joined pieces would not.
QString AppDependenciesLocalizable::addToSkipList(const QString& name)
{
    return formattedText("ItemMenu_AddToSkipList", "Add \"%@\" to Skip List", { name });
}

QString AppDependenciesLocalizable::searchDocumentsByTypeButtonToolTip()
{
    return fixedText("SearchDocumentsByTypeButton_ToolTip", "Search documents by type");
}

QString AppDependenciesLocalizable::itemCellOpenToolTip()
{
    return fixedText("ItemCell_OpenToolTip", "Reveal in Finder");
}

QString AppDependenciesLocalizable::openLoginItemsPreferenceTabAlertMessage()
{
    return fixedText("OpenLoginItemsPreferenceTabAlert_Message",
        "To remove Login Item go to System Preferences \u2192 Users & Groups \u2192 Login Items");
}

QString AppDependenciesLocalizable::showInFinderAliasAlertTitle()
{
    return fixedText("ShowInFinderAliasAlert_Title", "Show in Finder for alias");
}

QString AppDependenciesLocalizable::showInFinderAliasAlertMessageForFileName(const QString& fileName)
{
    return formattedText("ShowInFinderAliasAlert_Message",
        "\"%@\" is an alias to existing folder and no its content will be deleted by removing the alias.",
        { fileName });
}

QString AppDependenciesLocalizable::showInFinderAliasAlertDefaultButtonTitle()
{
    return fixedText("ShowInFinderAliasAlert_Button_Default", "Got it");
}

// Folders and files have separate titles because the advice differs, not just the noun: a folder
// can be reached through Go to Folder, while the file title says that Finder cannot show the item.
// Pair this one with showInFinderHiddenItemAlertMessageAboutFolder().
QString AppDependenciesLocalizable::showInFinderHiddenItemAlertTitleForFolderName(const QString& folderName)
{
    return formattedText("ShowInFinderHiddenItemAlert_Title_ForFolder",
        "Folder \u201D%@\u201D is hidden and can be shown via Finder\u2019s Go to Folder\u2026 feature",
        { folderName });
}

QString AppDependenciesLocalizable::showInFinderHiddenItemAlertMessageAboutFolder()
{
    return fixedText("ShowInFinderHiddenItemAlert_Message_ForFolder",
        "To show hidden files in usual way, enable visibility mode in Finder.");
}

QString AppDependenciesLocalizable::showInFinderHiddenItemAlertTitleForFileName(const QString& fileName)
{
    return formattedText("ShowInFinderHiddenItemAlert_Title_ForFile",
        "File \u201D%@\u201D is hidden and can\u2019t be shown in Finder", { fileName });
}

QString AppDependenciesLocalizable::showInFinderHiddenItemAlertMessageAboutFile()
{
    return fixedText(
        "ShowInFinderHiddenItemAlert_Message_ForFile", "To show hidden files, enable visibility mode in Finder.");
}

QString AppDependenciesLocalizable::showInFinderHiddenItemAlertOkButtonTitle()
{
    return fixedText("ShowInFinderHiddenItemAlert_Button_OK", "OK");
}

QString AppDependenciesLocalizable::showInFinderHiddenItemAlertCancelButtonTitle()
{
    return fixedText("ShowInFinderHiddenItemAlert_Button_Cancel", "Cancel");
}

// Gives the words of the link only; its target is not part of this table's texts here.
QString AppDependenciesLocalizable::showInFinderHiddenItemAlertHowToLinkTitle()
{
    return fixedText("ShowInFinderHiddenItemAlert_Link_HowTo", "How to show hidden files");
}

QString AppDependenciesLocalizable::showInFinderHiddenItemAlertDoNotShowAgainCheckboxTitle()
{
    return fixedText("ShowInFinderHiddenItemAlert_Checkbox_DoNotShowAgain", "Do not show this message again");
}
