#pragma once

#include <QString>

#include <cstdint>

// Words of the related-files pane: the buttons above the files, the
// information bar, group header rows, the context menu of a file row, tool
// tips, the messages shown instead of files, and the two alerts that may come
// up before a related file is revealed in Finder. Formatted texts use the
// user's locale; the texts keep their typography as stored.
class AppDependenciesLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("AppDependenciesLocalizable");

    // Buttons above the related files.
    static QString selectServiceFiles();
    static QString selectAll();
    static QString deselectAll();
    static QString showScanResults();

    // Summary of a group's header row.
    static QString groupItemsSummaryForFilesCount(int64_t filesCount, int64_t foldersCount);

    // Labels of the information bar.
    static QString installed();
    static QString lastOpened();
    static QString size();

    // Messages shown when no application or remain is selected.
    static QString noRemainsFound();
    static QString noLargeAndOldRemains();
    static QString noSelectedRemains();
    static QString selectRemainsFromList();
    static QString noApplicationsFound();
    static QString noLargeAndOldApplications();
    static QString noSelectedApplications();
    static QString selectApplicationsFromList();

    // Messages shown when a search of the list finds nothing; the formatted ones
    // take the text of the search field.
    static QString noRemainsForSearchRequest(const QString& searchText);
    static QString clearSearchField();
    static QString noApplicationsForSearchRequest(const QString& searchText);

    // Context menu of a related-file row; the formatted items take the file
    // name of the application's bundle.
    static QString selectItem();
    static QString deselectItem();
    static QString revealItem();
    static QString getInfoOfItem();
    static QString quickLookItem();
    static QString launch(const QString& name);
    static QString lookUp(const QString& name);
    static QString addToSkipList(const QString& name);

    // Tool tips of the document-types button and of the reveal arrow of a row.
    static QString searchDocumentsByTypeButtonToolTip();
    static QString itemCellOpenToolTip();

    // Hint shown for a login item.
    static QString openLoginItemsPreferenceTabAlertMessage();

    // Alert shown before an alias to an existing folder is revealed.
    static QString showInFinderAliasAlertTitle();
    static QString showInFinderAliasAlertMessageForFileName(const QString& fileName);
    static QString showInFinderAliasAlertDefaultButtonTitle();

    // Alert shown before a hidden item is revealed; the titles take the item's
    // name.
    static QString showInFinderHiddenItemAlertTitleForFolderName(const QString& folderName);
    static QString showInFinderHiddenItemAlertMessageAboutFolder();
    static QString showInFinderHiddenItemAlertTitleForFileName(const QString& fileName);
    static QString showInFinderHiddenItemAlertMessageAboutFile();
    static QString showInFinderHiddenItemAlertOkButtonTitle();
    static QString showInFinderHiddenItemAlertCancelButtonTitle();
    static QString showInFinderHiddenItemAlertHowToLinkTitle();
    static QString showInFinderHiddenItemAlertDoNotShowAgainCheckboxTitle();
};
