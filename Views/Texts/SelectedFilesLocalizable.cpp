/*
 * Builds the wording of a removal from one table of keys with English texts. Plain labels are
 * direct lookups through fixedText; names, counts and sizes go through formattedText, for which
 * countTitle and countsTitle are shorthands with one or two numbers. The decisions lie in the two
 * dialog titles: one compares sums of counts to find which kinds of item are present, the other
 * switches on a state. No state is kept here between calls.
 */
#include "Views/Texts/SelectedFilesLocalizable.h"

#include "Core/NSStringFileSize.h"
#include "Views/Texts/CatalogueText.h"

namespace {

// Keys are plain ASCII, so Latin-1 is enough for them. Some English texts hold curly quotes and
// apostrophes, whose UTF-8 bytes would come out garbled through fromLatin1.
QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        SelectedFilesLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// The arguments are matched to the placeholders of the text by their order, so a list must follow
// the order in which its English text uses them.
QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        SelectedFilesLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString SelectedFilesLocalizable::showSuccessfulRemoveStateCheckboxTitle()
{
    return fixedText("ShowSuccessfulRemoveStateCheckboxTitle", "Show this window after successful removal");
}

QString SelectedFilesLocalizable::dialogTitleAtStart()
{
    return fixedText("Start_DialogTitle", "Review and confirm removing of selected items");
}

QString SelectedFilesLocalizable::dialogTitleAtStartForRemoveFromNotification()
{
    return fixedText("Start_DialogTitle_RemoveFromNotification", "Review and confirm removing of remain items");
}

QString SelectedFilesLocalizable::removeAtStart()
{
    return fixedText("Start_Remove", "Remove");
}

QString SelectedFilesLocalizable::closeAtStart()
{
    // At the start this button reads "Cancel", although its key says Close; the review that comes
    // from the notification has a key of its own and reads "Close".
    return fixedText("Start_Close", "Cancel");
}

QString SelectedFilesLocalizable::closeAtStartForRemoveFromNotification()
{
    return fixedText("Start_Close_RemoveFromNotification", "Close");
}

QString SelectedFilesLocalizable::dialogTitleAtStartForRemoveFromNotificationWhenAllFilesRemoved()
{
    // The button's word is written into the sentence, not taken from scan(). If the text of "Scan"
    // changes, this sentence has to change with it, in each translation too.
    return fixedText("Start_DialogTitle_RemoveFromNotification_AllFilesRemoved",
        "Press the \u201CScan\u201D button to uninstall other applications.");
}

QString SelectedFilesLocalizable::scan()
{
    return fixedText("Scan", "Scan");
}

QString SelectedFilesLocalizable::dialogTitleDuringRemove()
{
    return fixedText("DuringRemove_DialogTitle", "Removing selected items...");
}

QString SelectedFilesLocalizable::stopDuringRemove()
{
    return fixedText("DuringRemove_Stop", "Stop");
}

QString SelectedFilesLocalizable::dialogTitleAfterPartialRemoveStopped()
{
    return fixedText("PartialRemove_DialogTitle_Stopped", "Removing process is stopped");
}

QString SelectedFilesLocalizable::dialogTitleAfterPartialRemoveWithErrors()
{
    return fixedText(
        "PartialRemove_DialogTitle_WithErrors", "Removing process is completed, some items were not removed");
}

QString SelectedFilesLocalizable::retryAfterPartialRemove()
{
    return fixedText("PartialRemove_Retry", "Retry");
}

QString SelectedFilesLocalizable::removeAfterPartialRemove()
{
    // The English word equals that of removeAtStart(), but the key differs, so a translation can
    // word the two states differently.
    return fixedText("PartialRemove_Remove", "Remove");
}

QString SelectedFilesLocalizable::closeAfterPartialRemove()
{
    return fixedText("PartialRemove_Close", "Close");
}

QString SelectedFilesLocalizable::dialogTitleAfterCompleteRemove()
{
    return fixedText("CompleteRemove_DialogTitle", "Removing process is successfully completed");
}

QString SelectedFilesLocalizable::closeAfterCompleteRemove()
{
    return fixedText("CompleteRemove_Close", "Close");
}

QString SelectedFilesLocalizable::closeAlertMessageText()
{
    return fixedText("CloseAlert_MessageText", "Are you sure you want to close the window?");
}

QString SelectedFilesLocalizable::closeAlertInformativeText()
{
    return fixedText(
        "CloseAlert_InformativeText", "Removing process will be stopped. Selected items won\u2019t be removed.");
}

QString SelectedFilesLocalizable::closeAlertOK()
{
    return fixedText("CloseAlert_OK", "Yes");
}

QString SelectedFilesLocalizable::closeAlertCancel()
{
    return fixedText("CloseAlert_Cancel", "No");
}

QString SelectedFilesLocalizable::removingItems()
{
    return fixedText("FilesGroup_RemovingItems", "Removing Items");
}

QString SelectedFilesLocalizable::removedItems()
{
    return fixedText("FilesGroup_RemovedItems", "Successfully Removed Items");
}

QString SelectedFilesLocalizable::notRemovedItems()
{
    return fixedText("FilesGroup_NotRemovedItems", "Not Removed Items");
}

QString SelectedFilesLocalizable::groupApplicationsUninstall()
{
    // The capitals are part of the text; no code here changes the case, so a translation brings
    // its own.
    return fixedText("FilesGroup_ApplicationsUninstall", "APPLICATIONS UNINSTALL");
}

QString SelectedFilesLocalizable::groupApplicationsCleanup()
{
    return fixedText("FilesGroup_ApplicationsCleanup", "APPLICATIONS CLEANUP");
}

QString SelectedFilesLocalizable::groupExtensions()
{
    return fixedText("FilesGroup_Extensions", "EXTENSIONS");
}

QString SelectedFilesLocalizable::groupRemains()
{
    return fixedText("FilesGroup_Remains", "REMAINS");
}

QString SelectedFilesLocalizable::groupFiles()
{
    return fixedText("FilesGroup_Files", "FILES");
}

QString SelectedFilesLocalizable::sharedItemMark()
{
    return fixedText("SharedItemMark", "Shared");
}

QString SelectedFilesLocalizable::sharedItemMarkToolTip()
{
    return fixedText("SharedItemMarkToolTip", "Other installed applications use this file too");
}

QString SelectedFilesLocalizable::revealInFinder()
{
    return fixedText("RevealInFinder", "Reveal in Finder");
}

QString SelectedFilesLocalizable::manageInSystemPreferences()
{
    return fixedText("ManageInSystemPreferences", "Manage in System Preferences");
}

QString SelectedFilesLocalizable::appsSubItemsToRemoveWithCount(int64_t count)
{
    // The cast picks QVariant's 64-bit constructor; a plain int64_t can be ambiguous where it is
    // defined as long.
    return formattedText("AppsSubItemsToRemove", "%d item(s)", { qint64(count) });
}

QString SelectedFilesLocalizable::cleanedLabelTextForBytes(uint64_t bytes)
{
    // The bytes become a size text first, so the placeholder is %@ for a string and not a number
    // format.
    return formattedText("CleanedLabelText", "Cleaned: %@", { NSStringFileSize::convertToStringFromFileSize(bytes) });
}

QString SelectedFilesLocalizable::cleaningResultTextForBytes(uint64_t bytes)
{
    // Same conversion as in the running label, but under its own key, because this text has no
    // colon.
    return formattedText("CleaningResultText", "Cleaned %@", { NSStringFileSize::convertToStringFromFileSize(bytes) });
}

QString SelectedFilesLocalizable::manualRemoveMessageForDocItem()
{
    return fixedText("ManualRemoveMessageForDocItem", "Please remove the item from Dock manually.");
}

QString SelectedFilesLocalizable::manualRemoveMessageForLoginItem()
{
    return fixedText("ManualRemoveMessageForLoginItem", "Please remove the item via System Preferences.");
}

QString SelectedFilesLocalizable::unremovedFileHintTitleAboutApp()
{
    return fixedText("UnremovedFileHint_Title_AboutApp", "File can't be removed");
}

QString SelectedFilesLocalizable::unremovedFileHintMessageAboutAppWithName(const QString& name)
{
    // Each kind of item has a whole sentence under its own key, instead of one sentence with the
    // kind inserted, so a translation can fit its grammar to the noun.
    return formattedText("UnremovedFileHint_Message_AboutApp",
        "<b>%@</b> application cannot be removed. This operation requires special privileges.\nSwitch to Finder to "
        "remove the application manually.",
        { name });
}

QString SelectedFilesLocalizable::unremovedFileHintTitleAboutFolder()
{
    return fixedText("UnremovedFileHint_Title_AboutFolder", "Folder can't be removed");
}

QString SelectedFilesLocalizable::unremovedFileHintMessageAboutFolderWithName(const QString& name)
{
    return formattedText("UnremovedFileHint_Message_AboutFolder",
        "<b>%@</b> folder cannot be removed. This operation requires special privileges.\nSwitch to Finder to remove "
        "the folder manually.",
        { name });
}

QString SelectedFilesLocalizable::unremovedFileHintTitleAboutFile()
{
    return fixedText("UnremovedFileHint_Title_AboutFile", "File can't be removed");
}

QString SelectedFilesLocalizable::unremovedFileHintMessageAboutFileWithName(const QString& name)
{
    return formattedText("UnremovedFileHint_Message_AboutFile",
        "<b>%@</b> file cannot be removed. This operation requires special privileges.\nSwitch to Finder to remove the "
        "file manually.",
        { name });
}

QString SelectedFilesLocalizable::unremovedFileHintButtonReadMore()
{
    return fixedText("UnremovedFileHint_Button_ReadMore", "Read More");
}

QString SelectedFilesLocalizable::unremovedFileHintButtonShowInFinder()
{
    return fixedText("UnremovedFileHint_Button_ShowInFinder", "Show in Finder");
}

namespace {

// A name that would leave the bold part of the title empty is no name.
bool isGiven(const QString& name)
{
    // isEmpty() is true for a null string as well, so one test covers both.
    return !name.isEmpty();
}

// Wraps a single count for formattedText and does the cast to qint64 in one place for the titles
// below.
QString countTitle(const char* key, const char* english, int64_t count)
{
    return formattedText(key, english, { qint64(count) });
}

// As countTitle, for two counts. The first fills the first %d and the second the next, so callers
// pass them in the order in which the text names them.
QString countsTitle(const char* key, const char* english, int64_t first, int64_t second)
{
    return formattedText(key, english, { qint64(first), qint64(second) });
}

} // namespace

// Finds the kinds present by comparing the total with single counts: if the total equals one
// count, the others are zero. The tests run from one kind, through uninstalling plus the rest, to
// pairs of cleanups, and each later step relies on the earlier ones having returned. Each
// combination has its own key, so a translator sees a whole title.
QString SelectedFilesLocalizable::dialogTitleWithAppsCountForUninstalling(int64_t appsCountForUninstalling,
    int64_t appsCountForCleanup, int64_t extensionsCount, int64_t remainsCount, const QString& firstAppNameForUninstall,
    const QString& firstAppNameForCleanup)
{
    const int64_t uninstall = appsCountForUninstalling;
    const int64_t cleanup = appsCountForCleanup;
    const int64_t extensions = extensionsCount;
    const int64_t remains = remainsCount;
    // The comparisons below hold only for counts of zero or more. With a negative count, two kinds
    // could cancel out and the total would match a single count by accident.
    const int64_t total = uninstall + cleanup + extensions + remains;

    // One kind only.
    if (total == uninstall) {
        // A single application is named; without a name the count title is used, giving "1
        // Application(s)". When all four counts are zero, this branch is taken too, as 0 equals 0,
        // and the title shows 0.
        if (uninstall == 1 && isGiven(firstAppNameForUninstall))
            return formattedText(
                "DialogTitle_AppNameUninstalling", "<b>%@</b> Uninstalling", { firstAppNameForUninstall });
        return countTitle("DialogTitle_AppsUninstalling", "<b>%d Application(s)</b> Uninstalling", uninstall);
    }
    // Reached only when something other than uninstalling is in the total. For counts 0, 1, 0, 0
    // the total 1 differs from uninstall 0 and equals cleanup 1, so the name for cleanup is tried.
    if (total == cleanup) {
        if (cleanup == 1 && isGiven(firstAppNameForCleanup))
            return formattedText("DialogTitle_AppNameCleanup", "<b>%@</b> Cleanup", { firstAppNameForCleanup });
        return countTitle("DialogTitle_AppsCleanup", "<b>%d Application(s)</b> Cleanup", cleanup);
    }
    // Extensions and remains have no name to show, so a single one is also given as a count.
    if (total == extensions)
        return countTitle("DialogTitle_ExtensionsCleanup", "<b>%d Extension(s)</b> Cleanup", extensions);
    if (total == remains)
        return countTitle("DialogTitle_RemainsCleanup", "<b>%d Remain(s)</b> Cleanup", remains);

    // Applications to uninstall and the rest.
    if (uninstall > 0) {
        // Above zero here, because a total made of uninstalling alone has already returned.
        const int64_t others = total - uninstall;
        // Equality means that extensions and remains are both zero. With 2 to uninstall and 3 to
        // clean up, the total is 5, others is 3, and the title names 2 and 3 applications.
        if (others == cleanup)
            return countsTitle("DialogTitle_AppsUninstallingAndAppsCleanup",
                "<b>%d Application(s)</b> Uninstalling, <b>%d Application(s)</b> Cleanup", uninstall, cleanup);
        if (others == extensions)
            return countsTitle("DialogTitle_AppsUninstallingAndExtensionsCleanup",
                "<b>%d Application(s)</b> Uninstalling, <b>%d Extension(s)</b> Cleanup", uninstall, extensions);
        if (others == remains)
            return countsTitle("DialogTitle_AppsUninstallingAndRemainsCleanup",
                "<b>%d Application(s)</b> Uninstalling, <b>%d Remain(s)</b> Cleanup", uninstall, remains);
        // At least two other kinds are present, so they are summed up as items: counts 1, 2, 3, 0
        // give a total of 6, others 5, and the title "1 Application(s) Uninstalling, 5 Item(s)
        // Cleanup".
        return countsTitle("DialogTitle_AppsUninstallingAndItemsCleanup",
            "<b>%d Application(s)</b> Uninstalling, <b>%d Item(s)</b> Cleanup", uninstall, others);
    }

    // Two kinds to clean up; three kinds are items.
    if (cleanup > 0) {
        // Nothing is uninstalled from here on, so what is left after cleanup is extensions plus
        // remains. Counts 0, 2, 3, 0 leave 5 - 2 = 3, which equals the extensions, so there are no
        // remains.
        if (total - cleanup == extensions)
            return countsTitle("DialogTitle_AppsAndExtensionsCleanup",
                "<b>%d Application(s) and %d Extension(s)</b> Cleanup", cleanup, extensions);
        if (total - cleanup == remains)
            return countsTitle("DialogTitle_AppsAndRemainsCleanup", "<b>%d Application(s) and %d Remain(s)</b> Cleanup",
                cleanup, remains);
    } else if (extensions > 0 && total - extensions == remains) {
        // Without applications only these two kinds can make up the total, and both are above
        // zero, since either one alone has returned earlier. Counts 0, 0, 4, 1 give 5 - 4 = 1, the
        // remains.
        return countsTitle("DialogTitle_ExtensionsAndRemainsCleanup", "<b>%d Extension(s) and %d Remain(s)</b> Cleanup",
            extensions, remains);
    }
    // Cleanup, extensions and remains are all present, so only the sum is shown: counts 0, 1, 2, 3
    // give "6 Item(s)".
    return countTitle("DialogTitle_ItemsCleanup", "<b>%d Item(s)</b> Cleanup", total);
}

QString SelectedFilesLocalizable::dialogTitleForRemoveFromNotificationState(
    int64_t countOfItems, RemoveFromNotificationDialogState state)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a state is added.
    switch (state) {
    case fullyRemovedAtStart:
        return fixedText("DialogTitle_RemoveFromNotification_FullyRemovedAtStart", "Uninstallation completed");
    case successfullyRemoved:
        return countTitle("DialogTitle_RemoveFromNotification_SuccessfullyRemoved",
            "<b>%d item(s)</b> were successfully removed", countOfItems);
    // Leaves the switch instead of returning, so this state and a number outside the enumerators
    // share the title below, and every path returns a text.
    case other:
        break;
    }
    return countTitle(
        "DialogTitle_RemoveFromNotification_Normal", "<b>%d item(s)</b> detected for removal", countOfItems);
}
