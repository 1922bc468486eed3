/*
 * Pairs each catalogue entry of the extensions screen, from filters, menus and sort labels to
 * section titles, alerts and the full disk access window, with the accessor that reads it and the
 * string it should give. All rows belong to one table, so the key is what separates them. The list
 * is built on first use, handed to the registration before main, and used again by the test that
 * checks row by row. A second test reads two messages from a bundle without tables and looks at
 * the kind of space inside them, a difference that is invisible when the texts are printed.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "CatalogueRowChecks.h"
#include "TextsTestUtil.h"
#include "Views/Texts/ExtensionsLocalizable.h"

namespace ExtensionsTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// Rows of the texts of this area, in the order of the catalogues.
const std::vector<CatalogueRow>& extensionsRows()
{
    // Rows with arguments call their accessor in a lambda and state the filled result. The number
    // of arguments picks the key: groupItemsCount(1) gives "1 items(s)", while groupItemsCount(3,
    // 2) reads the key with the enabled count and gives "3 item(s) / 2 enabled". Counts go in as
    // numbers, but sizes and badge limits arrive as finished strings such as "12.5 MB" and "99".
    // "50% Off" and "Helper %@" show that an argument is not read as a format. The window body
    // takes a name that is already escaped for markup and must insert it unchanged, without
    // escaping it a second time.
    static const std::vector<CatalogueRow> rows {
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_Filter_UserExtensions", "User Extensions",
            &ExtensionsLocalizable::filterUserExtensions),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_Filter_AllExtensions", "All Extensions",
            &ExtensionsLocalizable::filterAllExtensions),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "Extensions_SelectAll", "Select All", &ExtensionsLocalizable::selectAll),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_DeselectAll", "Deselect All",
            &ExtensionsLocalizable::deselectAll),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_ShowCoreExtensions", "Show Core Extensions",
            &ExtensionsLocalizable::showCoreExtensions),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_HideCoreExtensions", "Hide Core Extensions",
            &ExtensionsLocalizable::hideCoreExtensions),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_ShowSystemDaemons", "Show System Agents & Daemons",
            &ExtensionsLocalizable::showSystemDaemons),
        { ExtensionsLocalizable::kTableName, "Extensions_GroupItemsCount", "%d items(s)",
            [] { return ExtensionsLocalizable::groupItemsCount(1); }, "1 items(s)" },
        { ExtensionsLocalizable::kTableName, "Extensions_GroupItemsCountWithEnabled", "%d item(s) / %d enabled",
            [] { return ExtensionsLocalizable::groupItemsCount(3, 2); }, "3 item(s) / 2 enabled" },
        fixedTextRow(ExtensionsLocalizable::kTableName, "GroupMenu_SelectAll", "Select All Items",
            &ExtensionsLocalizable::groupMenuSelectAll),
        fixedTextRow(ExtensionsLocalizable::kTableName, "GroupMenu_DeselectAll", "Deselect All Items",
            &ExtensionsLocalizable::groupMenuDeselectAll),
        fixedTextRow(ExtensionsLocalizable::kTableName, "GroupMenu_AddAllItemsToSkipList", "Add All Items to Skip List",
            &ExtensionsLocalizable::groupMenuAddAllItemsToSkipList),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ItemMenu_SelectItem", "Select for Removal",
            &ExtensionsLocalizable::selectItem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ItemMenu_DeselectItem", "Deselect",
            &ExtensionsLocalizable::deselectItem),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "ItemMenu_Enable", "Enable", &ExtensionsLocalizable::enableItem),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "ItemMenu_Disable", "Disable", &ExtensionsLocalizable::disableItem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ItemMenu_Reveal", "Reveal in Finder",
            &ExtensionsLocalizable::revealItem),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "ItemMenu_GetInfo", "Get Info", &ExtensionsLocalizable::getInfo),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "ItemMenu_QuickLook", "Quick Look", &ExtensionsLocalizable::quickLook),
        { ExtensionsLocalizable::kTableName, "ItemMenu_LookUp", "Look Up \"%@\"",
            [] { return ExtensionsLocalizable::lookUpName("50% Off"); }, "Look Up \"50% Off\"" },
        { ExtensionsLocalizable::kTableName, "ItemMenu_AddToSkipList", "Add \"%@\" to Skip List",
            [] { return ExtensionsLocalizable::addToSkipListName("Helper %@"); }, "Add \"Helper %@\" to Skip List" },
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortLabel_bySize", "Sort by Size",
            &ExtensionsLocalizable::sortLabelBySize),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortLabel_byState", "Sort by State",
            &ExtensionsLocalizable::sortLabelByState),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortLabel_byName", "Sort by Name",
            &ExtensionsLocalizable::sortLabelByName),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortLabel_bySelected", "Sort by Selected",
            &ExtensionsLocalizable::sortLabelBySelected),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortLabel_byKind", "Sort by Kind",
            &ExtensionsLocalizable::sortLabelByKind),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortLabel_byNewest", "Sort by Newest",
            &ExtensionsLocalizable::sortLabelByNewest),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "SortMenu_byNewest", "Newest", &ExtensionsLocalizable::sortMenuByNewest),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortMenu_bySize_LargeToSmall", "Size: Large to Small",
            &ExtensionsLocalizable::sortMenuBySize_LargeToSmall),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortMenu_bySize_SmallToLarge", "Size: Small to Large",
            &ExtensionsLocalizable::sortMenuBySize_SmallToLarge),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortMenu_byName_AZ", "Name: A to Z",
            &ExtensionsLocalizable::sortMenuByName_AZ),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortMenu_byName_ZA", "Name: Z to A",
            &ExtensionsLocalizable::sortMenuByName_ZA),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SortMenu_bySelected", "Selected",
            &ExtensionsLocalizable::sortMenuBySelected),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "SortMenu_byState", "State", &ExtensionsLocalizable::sortMenuByState),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "SortMenu_byKind", "Kind", &ExtensionsLocalizable::sortMenuByKind),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "Section_Newest", "Newest Items", &ExtensionsLocalizable::sectionNewest),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Selection_Selected", "Selected",
            &ExtensionsLocalizable::sectionSelected),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Selection_NotSelected", "Not Selected",
            &ExtensionsLocalizable::sectionNotSelected),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Size_Less1MB", "From 1 KB to 1 MB",
            &ExtensionsLocalizable::sectionLess1MB),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Size_Less10MB", "From 1 MB to 10 MB",
            &ExtensionsLocalizable::sectionLess10MB),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Size_Less100MB", "From 10 MB to 100 MB",
            &ExtensionsLocalizable::sectionLess100MB),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Size_Less1GB", "From 100 MB to 1 GB",
            &ExtensionsLocalizable::sectionLess1GB),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Size_More1GB", "More than 1 GB",
            &ExtensionsLocalizable::sectionMore1GB),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_LoginItems_User", "User Login Items",
            &ExtensionsLocalizable::sectionLoginItemsUser),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_LoginItems_Application", "Application Login Items",
            &ExtensionsLocalizable::sectionLoginItemsApplication),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Installations_Mac", "Mac Installations",
            &ExtensionsLocalizable::sectionInstallationsMac),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Installations_iOS", "iOS Installations",
            &ExtensionsLocalizable::sectionInstallationsIOS),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_LaunchAgents_User", "User Launch Agents",
            &ExtensionsLocalizable::sectionLaunchAgentsUser),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_LaunchAgents_System", "Common Launch Agents",
            &ExtensionsLocalizable::sectionLaunchAgentsSystem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_LaunchAgents_Daemons", "System Daemons",
            &ExtensionsLocalizable::sectionLaunchAgentsDaemons),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_ScreenSavers_User", "User Screen Savers",
            &ExtensionsLocalizable::sectionScreenSaversUser),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_ScreenSavers_System", "Global Screen Savers",
            &ExtensionsLocalizable::sectionScreenSaversSystem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_PreferencePanes_User", "User Panes",
            &ExtensionsLocalizable::sectionPreferencePanesUser),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_PreferencePanes_System", "System Panes",
            &ExtensionsLocalizable::sectionPreferencePanesSystem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_InternetPlugins_User", "User Plugins",
            &ExtensionsLocalizable::sectionInternetPluginsUser),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_InternetPlugins_System", "System Plugins",
            &ExtensionsLocalizable::sectionInternetPluginsSystem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Widgets_User", "User Widgets",
            &ExtensionsLocalizable::sectionWidgetsUser),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_Widgets_System", "System Widgets",
            &ExtensionsLocalizable::sectionWidgetsSystem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_BrowserExtensions_GoogleChrome",
            "Google Chrome Extensions", &ExtensionsLocalizable::sectionBrowserExtensionsGoogleChrome),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_BrowserExtensions_Safari", "Safari Extensions",
            &ExtensionsLocalizable::sectionBrowserExtensionsSafari),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_BrowserExtensions_Opera", "Opera Extensions",
            &ExtensionsLocalizable::sectionBrowserExtensionsOpera),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Section_BrowserExtensions_Firefox", "Firefox Extensions",
            &ExtensionsLocalizable::sectionBrowserExtensionsFirefox),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SelectionAlert_Title",
            "Are you sure you want to remove the extension item?", &ExtensionsLocalizable::selectionAlertTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SelectionAlert_Message",
            "Warning. Extensions removal might make a significant impact on your system. You should understand what "
            "you are doing, and how it can impact on the system. Do you want to continue?",
            &ExtensionsLocalizable::selectionAlertMessage),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SelectionAlert_Title_BrowserExtensions",
            "Are you sure you want to remove the Browser Extension?",
            &ExtensionsLocalizable::selectionAlertTitleForBrowserExtensions),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SelectionAlert_Message_BrowserExtensions",
            "Browser Extension will be removed from the Web Browser.\nYou should restart the Browser to complete "
            "extension removal.",
            &ExtensionsLocalizable::selectionAlertMessageForBrowserExtensions),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SelectionAlert_Button_Default", "Yes",
            &ExtensionsLocalizable::selectionAlertDefaultButtonTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SelectionAlert_Button_Alternate", "No",
            &ExtensionsLocalizable::selectionAlertAlternateButtonTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "SandboxedLoginItemCantBeRemovedMessage",
            "This item cannot be deleted\u00A0separately because it is a part of the application.",
            &ExtensionsLocalizable::sandboxedLoginItemCantBeRemovedMessage),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ExtensionCantBeRemovedBecauseItInsideApplicationMessage",
            "This Extension cannot be deleted separately because it is a part of the application.",
            &ExtensionsLocalizable::extensionCantBeRemovedBecauseItInsideApplicationMessage),
        { ExtensionsLocalizable::kTableName, "GroupCell_SelectedItemsBadgeMoreThan", "%@+",
            [] { return ExtensionsLocalizable::groupCellSelectedItemsBadgeMoreThanValue("99"); }, "99+" },
        { ExtensionsLocalizable::kTableName, "GroupCell_SelectedItemsBadgeTooltip",
            "%ld item(s) of %@ selected for removal",
            [] { return ExtensionsLocalizable::groupCellSelectedItemsBadgeTooltipForItemsCount(150, "12.5 MB"); },
            "150 item(s) of 12.5 MB selected for removal" },
        { ExtensionsLocalizable::kTableName, "GroupCell_NewestItemsBadgeMoreThan", "%@+",
            [] { return ExtensionsLocalizable::groupCellNewestItemsBadgeMoreThanValue("99"); }, "99+" },
        { ExtensionsLocalizable::kTableName, "GroupCell_NewestItemsBadgeTooltip", "%ld new item(s)",
            [] { return ExtensionsLocalizable::groupCellNewestItemsBadgeTooltipForItemsCount(7); }, "7 new item(s)" },
        fixedTextRow(ExtensionsLocalizable::kTableName, "ShowCoreExtensionsAlert_Title",
            "Are you sure you want to show Core Extensions?", &ExtensionsLocalizable::showCoreExtensionsAlertTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ShowCoreExtensionsAlert_Message",
            "Removing Core Extensions may harm your computer.", &ExtensionsLocalizable::showCoreExtensionsAlertMessage),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ShowCoreExtensionsAlert_Button_Default", "Yes",
            &ExtensionsLocalizable::showCoreExtensionsAlertDefaultButtonTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ShowCoreExtensionsAlert_Button_Alternate", "No",
            &ExtensionsLocalizable::showCoreExtensionsAlertAlternateButtonTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "OperationCantBePerformedAlert_Title",
            "Operation can't be performed.", &ExtensionsLocalizable::operationCantBePerformedAlertTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "OperationCantBePerformedAlert_Message",
            "Something goes wrong.", &ExtensionsLocalizable::operationCantBePerformedAlertMessage),
        fixedTextRow(ExtensionsLocalizable::kTableName, "OperationCantBePerformedAlert_Button_Default", "OK",
            &ExtensionsLocalizable::operationCantBePerformedAlertDefaultButtonTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ExtensionCell_ShowButtonTooltip_ForItemInSystemPreferences",
            "Manage in System Preferences",
            &ExtensionsLocalizable::extensionCellShowButtonTooltipForItemInSystemPreferences),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_BrokenItem", "Broken item",
            &ExtensionsLocalizable::brokenItem),
        fixedTextRow(ExtensionsLocalizable::kTableName, "Extensions_ManageSystemDaemonsInTerminal",
            "Daemons are strictly background processes that respond to low-level requests.\nLaunch Daemons are loaded "
            "when the system boots, before any user logs in. Daemons run in the system context at the lowest level, "
            "and make their services available to all user sessions. You can manage daemons using lauchctl command in "
            "Terminal app only.",
            &ExtensionsLocalizable::manageSystemDaemonsInTerminal),
        fixedTextRow(
            ExtensionsLocalizable::kTableName, "NewItemBadge_Title", "New", &ExtensionsLocalizable::newItemBadgeTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "ProgressIndicatorToolTip", "Searching...",
            &ExtensionsLocalizable::searchingProgressIndicatorToolTip),
        fixedTextRow(ExtensionsLocalizable::kTableName, "EnableElementSwitcher_ToolTip", "Click to enable this item",
            &ExtensionsLocalizable::enableElementSwitcherToolTip),
        fixedTextRow(ExtensionsLocalizable::kTableName, "DisableElementSwitcher_ToolTip", "Click to disable this item",
            &ExtensionsLocalizable::disableElementSwitcherToolTip),
        { ExtensionsLocalizable::kTableName, "FullDiskAccessCell_Contents",
            "%@ needs access to show installed Safari Extensions",
            [] { return ExtensionsLocalizable::fullDiskAccessCellContents("Brisko"); },
            "Brisko needs access to show installed Safari Extensions" },
        fixedTextRow(ExtensionsLocalizable::kTableName, "FullDiskAccessCell_ButtonTitle", "Grant Access",
            &ExtensionsLocalizable::fullDiskAccessCellButtonTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "FullDiskAccessWindow_Title", "Grant Full Disk Access",
            &ExtensionsLocalizable::fullDiskAccessWindowTitle),
        { ExtensionsLocalizable::kTableName, "FullDiskAccessWindow_Body",
            "Open <a>Privacy Settings in System Preferences</a>, unlock making changes, and drag\n<b>%@</b>\nto the "
            "list of applications with full disk access.",
            [] { return ExtensionsLocalizable::fullDiskAccessWindowBody("A &amp; &lt;B>"); },
            "Open <a>Privacy Settings in System Preferences</a>, unlock making changes, and drag\n<b>A &amp; "
            "&lt;B></b>\nto the list of applications with full disk access." },
        fixedTextRow(ExtensionsLocalizable::kTableName, "FullDiskAccessWindow_CloseButtonTitle", "Close",
            &ExtensionsLocalizable::fullDiskAccessWindowCloseButtonTitle),
        fixedTextRow(ExtensionsLocalizable::kTableName, "FullDiskAccessWindow_ReadMoreButtonTitle", "Read more",
            &ExtensionsLocalizable::fullDiskAccessWindowReadMoreButtonTitle),
    };
    // Returns the one static list by reference, so the registration and the test work on the same
    // rows and the vector is not copied. A function-local static is built once, when the function
    // is first called, and later calls skip straight to this line. The rows are const, so one user
    // cannot alter what the next one sees.
    return rows;
}

// Initialising this constant is what registers the rows, and it happens before main, so it does
// not depend on which tests are selected to run. Calling the function here also builds the list at
// this point. Initialisation order between source files is not fixed in C++, so the rows must not
// come to rely on an object that another file sets up at startup. The constant has internal
// linkage and sits in a namespace named after this file, so other test files can use the same name
// for theirs.
[[maybe_unused]] const int registeredRows = registerCatalogueRows(extensionsRows());

// The key matters here as much as the text, because several entries read the same in English.
// "Selected" is both a sort menu title and a section title, "Yes" and "No" are the buttons of two
// different alerts, and both badge limits use "%@+" and give "99+". Two accessors with swapped
// keys would still return the right English words, and the mix-up would surface only in a language
// that translates the entries differently. Rows with equal texts are therefore not duplicates and
// must not be merged.
TEST(ExtensionsTextsTest, EveryTextReadsItsOwnKey)
{
    // The whole list goes in with one call, so adding a text means adding one row above, with no
    // new test. A row has to name the key and the accessor that belong together; when a key or an
    // English text changes in the catalogue, its row has to change with it.
    expectEveryRowReadsItsOwnKey(extensionsRows());
}

// Only the login-item message keeps "deleted separately" on one line.
TEST(ExtensionsTextsTest, LoginItemMessageJoinsItsWordsWithANoBreakSpace)
{
    // The bundle gets no tables, so the two messages below cannot come from a translation, where
    // the words "deleted separately" would not appear at all. The object is a local of the test
    // and has to outlive the calls that read from it, which is why it is declared before them and
    // not created inside a helper expression.
    TestBundle empty;
    // Has to come before the first accessor call. The message accessors take no arguments, so a
    // bundle cannot be handed to them directly; they can be steered only by what is the main one
    // at the time of the call.
    empty.makeMain();
    // U+00A0 is the no-break space, which keeps a line from being wrapped between the two words.
    // It lies outside ASCII, so the literal is decoded explicitly as UTF-8 to become a single
    // character in the QString. The search compares characters exactly, so an ordinary space in
    // the message would not match. Retyping the catalogue text in an editor can easily swap one
    // space for the other without any visible change, and this check is what notices it.
    EXPECT_TRUE(ExtensionsLocalizable::sandboxedLoginItemCantBeRemovedMessage().contains(
        QString::fromUtf8("deleted\u00A0separately")));
    // The counterpart with an ordinary space, in a message whose ending is otherwise the same:
    // "deleted separately because it is a part of the application." A no-break space here would
    // fail the check, so the two messages cannot be unified to one kind of space unnoticed. The
    // literal is plain ASCII and needs no explicit decoding. Both checks are EXPECT, so a failure
    // in the first still lets this one report.
    EXPECT_TRUE(ExtensionsLocalizable::extensionCantBeRemovedBecauseItInsideApplicationMessage().contains(
        "deleted separately"));
}

} // namespace

} // namespace ExtensionsTextsTestFile
