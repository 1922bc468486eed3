#pragma once

#include <QString>

#include <cstdint>

// Words of the extensions screen: the groups list with its filter, counts,
// badges and menus, the outline of a group's items with its sorting,
// sections, menus and rows, the alerts around extensions and the row and
// window asking for Full Disk Access. The views compare button and menu
// titles with some of these texts (filters, select all), so each pair
// must stay distinct.
class ExtensionsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("ExtensionsLocalizable");

    // Filters of the groups list (0 user extensions, 1 all).
    static QString filterUserExtensions();
    static QString filterAllExtensions();

    // Select-all button above the outline.
    static QString selectAll();
    static QString deselectAll();

    // Buttons revealing hidden extensions.
    static QString showCoreExtensions();
    static QString hideCoreExtensions();
    static QString showSystemDaemons();

    // Count lines under a group's name.
    static QString groupItemsCount(int32_t itemsCount);
    static QString groupItemsCount(int32_t itemsCount, int32_t enabledCount);

    // Context menu of a group row.
    static QString groupMenuSelectAll();
    static QString groupMenuDeselectAll();
    static QString groupMenuAddAllItemsToSkipList();

    // Context menu of an outline row.
    static QString selectItem();
    static QString deselectItem();
    static QString enableItem();
    static QString disableItem();
    static QString revealItem();
    static QString getInfo();
    static QString quickLook();
    static QString lookUpName(const QString& name);
    static QString addToSkipListName(const QString& name);

    // Titles of the sort button.
    static QString sortLabelBySize();
    static QString sortLabelByState();
    static QString sortLabelByName();
    static QString sortLabelBySelected();
    static QString sortLabelByKind();
    static QString sortLabelByNewest();

    // Items of the sort menu.
    static QString sortMenuByNewest();
    static QString sortMenuBySize_LargeToSmall();
    static QString sortMenuBySize_SmallToLarge();
    static QString sortMenuByName_AZ();
    static QString sortMenuByName_ZA();
    static QString sortMenuBySelected();
    static QString sortMenuByState();
    static QString sortMenuByKind();

    // Section headings of the sorts by newest, selection and size.
    static QString sectionNewest();
    static QString sectionSelected();
    static QString sectionNotSelected();
    static QString sectionLess1MB();
    static QString sectionLess10MB();
    static QString sectionLess100MB();
    static QString sectionLess1GB();
    static QString sectionMore1GB();

    // Section headings of the sort by kind.
    static QString sectionLoginItemsUser();
    static QString sectionLoginItemsApplication();
    static QString sectionInstallationsMac();
    static QString sectionInstallationsIOS();
    static QString sectionLaunchAgentsUser();
    static QString sectionLaunchAgentsSystem();
    static QString sectionLaunchAgentsDaemons();
    static QString sectionScreenSaversUser();
    static QString sectionScreenSaversSystem();
    static QString sectionPreferencePanesUser();
    static QString sectionPreferencePanesSystem();
    static QString sectionInternetPluginsUser();
    static QString sectionInternetPluginsSystem();
    static QString sectionWidgetsUser();
    static QString sectionWidgetsSystem();

    // Group names of the supported browsers, also their section headings.
    static QString sectionBrowserExtensionsGoogleChrome();
    static QString sectionBrowserExtensionsSafari();
    static QString sectionBrowserExtensionsOpera();
    static QString sectionBrowserExtensionsFirefox();

    // Alert confirming a selection of extensions for removal.
    static QString selectionAlertTitle();
    static QString selectionAlertMessage();
    static QString selectionAlertTitleForBrowserExtensions();
    static QString selectionAlertMessageForBrowserExtensions();
    static QString selectionAlertDefaultButtonTitle();
    static QString selectionAlertAlternateButtonTitle();

    // Popover messages for items that belong to an application. The login-item
    // text keeps a no-break space between "deleted" and "separately".
    static QString sandboxedLoginItemCantBeRemovedMessage();
    static QString extensionCantBeRemovedBecauseItInsideApplicationMessage();

    // Count badges of a group row; the more-than texts take the largest count
    // shown, already formatted.
    static QString groupCellSelectedItemsBadgeMoreThanValue(const QString& value);
    static QString groupCellSelectedItemsBadgeTooltipForItemsCount(qint64 itemsCount, const QString& totalSize);
    static QString groupCellNewestItemsBadgeMoreThanValue(const QString& value);
    static QString groupCellNewestItemsBadgeTooltipForItemsCount(qint64 itemsCount);

    // Alert before core extensions are shown.
    static QString showCoreExtensionsAlertTitle();
    static QString showCoreExtensionsAlertMessage();
    static QString showCoreExtensionsAlertDefaultButtonTitle();
    static QString showCoreExtensionsAlertAlternateButtonTitle();

    // Alert of an operation that cannot be performed.
    static QString operationCantBePerformedAlertTitle();
    static QString operationCantBePerformedAlertMessage();
    static QString operationCantBePerformedAlertDefaultButtonTitle();

    // Texts of the rows.
    static QString extensionCellShowButtonTooltipForItemInSystemPreferences();
    static QString brokenItem();
    static QString manageSystemDaemonsInTerminal();
    static QString newItemBadgeTitle();
    static QString searchingProgressIndicatorToolTip();
    static QString enableElementSwitcherToolTip();
    static QString disableElementSwitcherToolTip();

    // Row and window asking for Full Disk Access. The window body carries
    // markup; the caller escapes the name it passes.
    static QString fullDiskAccessCellContents(const QString& appName);
    static QString fullDiskAccessCellButtonTitle();
    static QString fullDiskAccessWindowTitle();
    static QString fullDiskAccessWindowBody(const QString& appName);
    static QString fullDiskAccessWindowCloseButtonTitle();
    static QString fullDiskAccessWindowReadMoreButtonTitle();
};
