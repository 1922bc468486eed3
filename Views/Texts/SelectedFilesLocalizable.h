#pragma once

#include <QString>

#include <cstdint>

// Words of a removal from its review to its outcome: the title that sums up
// what is about to be removed, the labels and buttons of the review screen in
// each state, the sections of its list, the size removed and the hints at
// items that could not be removed. Texts with "<b>" go through the markup
// bridge; values inserted into them are escaped by the caller first.
class SelectedFilesLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("SelectedFilesLocalizable");

    // The moment of a review requested from the helper's panel.
    enum RemoveFromNotificationDialogState : int {
        fullyRemovedAtStart = 0, // everything requested was gone when the window opened
        successfullyRemoved = 1, // the removal has just succeeded
        other = 2, // any other moment
    };

    // Title that sums up an ordinary removal, chosen by which of the four
    // counts make up the total. A first name is used only when it is the
    // one application of its kind; a null or empty name counts as none.
    static QString dialogTitleWithAppsCountForUninstalling(int64_t appsCountForUninstalling,
        int64_t appsCountForCleanup, int64_t extensionsCount, int64_t remainsCount,
        const QString& firstAppNameForUninstall, const QString& firstAppNameForCleanup);

    // Title of a review requested from the helper's panel; the state chooses
    // the text, and the count is shown except at fullyRemovedAtStart.
    static QString dialogTitleForRemoveFromNotificationState(
        int64_t countOfItems, RemoveFromNotificationDialogState state);

    // Checkbox that asks to show the review again after a successful removal.
    static QString showSuccessfulRemoveStateCheckboxTitle();

    // Label and buttons of the review screen, by state: at the start, while
    // removing, after a stop or errors, after a complete removal.
    static QString dialogTitleAtStart();
    static QString dialogTitleAtStartForRemoveFromNotification();
    static QString removeAtStart();
    static QString closeAtStart();
    static QString closeAtStartForRemoveFromNotification();
    static QString dialogTitleAtStartForRemoveFromNotificationWhenAllFilesRemoved();
    static QString scan();
    static QString dialogTitleDuringRemove();
    static QString stopDuringRemove();
    static QString dialogTitleAfterPartialRemoveStopped();
    static QString dialogTitleAfterPartialRemoveWithErrors();
    static QString retryAfterPartialRemove();
    static QString removeAfterPartialRemove();
    static QString closeAfterPartialRemove();
    static QString dialogTitleAfterCompleteRemove();
    static QString closeAfterCompleteRemove();

    // Alert shown when the review is closed while a removal runs.
    static QString closeAlertMessageText();
    static QString closeAlertInformativeText();
    static QString closeAlertOK();
    static QString closeAlertCancel();

    // Section names of the review list.
    static QString removingItems();
    static QString removedItems();
    static QString notRemovedItems();
    static QString groupApplicationsUninstall();
    static QString groupApplicationsCleanup();
    static QString groupExtensions();
    static QString groupRemains();
    // Related files shown on their own, apart from their application.
    static QString groupFiles();
    // The mark of a row whose file other installed applications use too,
    // and its explanation.
    static QString sharedItemMark();
    static QString sharedItemMarkToolTip();

    // Rows of the review list; the sub-items text takes the number of related
    // items removed with an application.
    static QString revealInFinder();
    static QString manageInSystemPreferences();
    static QString appsSubItemsToRemoveWithCount(int64_t count);

    // The size removed so far and the result line; the byte count is shown as a
    // size text.
    static QString cleanedLabelTextForBytes(uint64_t bytes);
    static QString cleaningResultTextForBytes(uint64_t bytes);

    // Help at a failed Dock icon or login item.
    static QString manualRemoveMessageForDocItem();
    static QString manualRemoveMessageForLoginItem();

    // Hint window at an item that could not be removed; the messages take the
    // item's name, escaped for the markup by the caller.
    static QString unremovedFileHintTitleAboutApp();
    static QString unremovedFileHintMessageAboutAppWithName(const QString& name);
    static QString unremovedFileHintTitleAboutFolder();
    static QString unremovedFileHintMessageAboutFolderWithName(const QString& name);
    static QString unremovedFileHintTitleAboutFile();
    static QString unremovedFileHintMessageAboutFileWithName(const QString& name);
    static QString unremovedFileHintButtonReadMore();
    static QString unremovedFileHintButtonShowInFinder();
};
