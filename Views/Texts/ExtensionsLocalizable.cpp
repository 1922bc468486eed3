/*
 * Turns a request for a word of the extensions screen into a lookup in one text table. A public
 * method holds nothing but a key, its English wording and, where the wording has placeholders, the
 * values for them. It passes these to one of two file-local helpers, which convert the literals to
 * QString and add the table name before calling CatalogueText. No result is kept here, so every
 * call asks the catalogue again, and the methods may be called in any order.
 */
#include "Views/Texts/ExtensionsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

// For wordings without placeholders. The unnamed namespace keeps the helper local to this source:
// other text classes define one with the same name and signature, and the two would clash if both
// had external linkage or were compiled as one unit.
QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(ExtensionsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// For wordings that take values, which fixedText has no way to accept. Callers list the values in
// the order of the placeholders in the English wording, with a type that suits each: QString for
// %@, int32_t for %d and qint64 for %ld.
QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        ExtensionsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString ExtensionsLocalizable::filterUserExtensions()
{
    return fixedText("Extensions_Filter_UserExtensions", "User Extensions");
}

QString ExtensionsLocalizable::filterAllExtensions()
{
    return fixedText("Extensions_Filter_AllExtensions", "All Extensions");
}

QString ExtensionsLocalizable::selectAll()
{
    return fixedText("Extensions_SelectAll", "Select All");
}

// Apart from the case of one letter, this title ends with the whole of selectAll(). Code that
// tells the two apart must compare whole titles, since a case-insensitive search for "Select All"
// finds both.
QString ExtensionsLocalizable::deselectAll()
{
    return fixedText("Extensions_DeselectAll", "Deselect All");
}

QString ExtensionsLocalizable::showCoreExtensions()
{
    return fixedText("Extensions_ShowCoreExtensions", "Show Core Extensions");
}

QString ExtensionsLocalizable::hideCoreExtensions()
{
    return fixedText("Extensions_HideCoreExtensions", "Hide Core Extensions");
}

QString ExtensionsLocalizable::showSystemDaemons()
{
    // The & is an ordinary character of the wording. Qt reads a single & in a button or menu title
    // as a mnemonic mark, so a view that uses the text there has to double it.
    return fixedText("Extensions_ShowSystemDaemons", "Show System Agents & Daemons");
}

QString ExtensionsLocalizable::groupItemsCount(int32_t itemsCount)
{
    // The braces build a list with the count as its one element: 7 gives a list holding the number
    // 7, not a list of seven entries.
    return formattedText("Extensions_GroupItemsCount", "%d items(s)", { itemsCount });
}

QString ExtensionsLocalizable::groupItemsCount(int32_t itemsCount, int32_t enabledCount)
{
    // The total comes first and the enabled count second, as in the wording: 12 and 5 read "12
    // item(s) / 5 enabled". Both are int32_t, so the compiler would not notice if they were
    // swapped.
    return formattedText(
        "Extensions_GroupItemsCountWithEnabled", "%d item(s) / %d enabled", { itemsCount, enabledCount });
}

QString ExtensionsLocalizable::groupMenuSelectAll()
{
    // Has a key of its own beside that of selectAll(), so the button title can change without
    // touching this menu item.
    return fixedText("GroupMenu_SelectAll", "Select All Items");
}

QString ExtensionsLocalizable::groupMenuDeselectAll()
{
    return fixedText("GroupMenu_DeselectAll", "Deselect All Items");
}

QString ExtensionsLocalizable::groupMenuAddAllItemsToSkipList()
{
    return fixedText("GroupMenu_AddAllItemsToSkipList", "Add All Items to Skip List");
}

QString ExtensionsLocalizable::selectItem()
{
    // The wording names the purpose of the selection, while deselectItem() says just "Deselect".
    // Neither text can be derived from the other by adding or dropping a prefix.
    return fixedText("ItemMenu_SelectItem", "Select for Removal");
}

QString ExtensionsLocalizable::deselectItem()
{
    return fixedText("ItemMenu_DeselectItem", "Deselect");
}

QString ExtensionsLocalizable::enableItem()
{
    return fixedText("ItemMenu_Enable", "Enable");
}

QString ExtensionsLocalizable::disableItem()
{
    return fixedText("ItemMenu_Disable", "Disable");
}

QString ExtensionsLocalizable::revealItem()
{
    return fixedText("ItemMenu_Reveal", "Reveal in Finder");
}

QString ExtensionsLocalizable::getInfo()
{
    return fixedText("ItemMenu_GetInfo", "Get Info");
}

QString ExtensionsLocalizable::quickLook()
{
    return fixedText("ItemMenu_QuickLook", "Quick Look");
}

QString ExtensionsLocalizable::lookUpName(const QString& name)
{
    // The quotation marks belong to the wording, so the name is passed without them: Foo gives
    // Look Up "Foo". A translation can then use the marks of its own language.
    return formattedText("ItemMenu_LookUp", "Look Up \"%@\"", { name });
}

QString ExtensionsLocalizable::addToSkipListName(const QString& name)
{
    // The name stands in the middle of the sentence, so it has to be a placeholder and cannot
    // simply be appended to a fixed text.
    return formattedText("ItemMenu_AddToSkipList", "Add \"%@\" to Skip List", { name });
}

QString ExtensionsLocalizable::sortLabelBySize()
{
    // The labels name just the criterion. Size and name can each be sorted in two directions from
    // the menu, yet they have one label each, so the label does not show which direction is in
    // use.
    return fixedText("SortLabel_bySize", "Sort by Size");
}

QString ExtensionsLocalizable::sortLabelByState()
{
    return fixedText("SortLabel_byState", "Sort by State");
}

QString ExtensionsLocalizable::sortLabelByName()
{
    return fixedText("SortLabel_byName", "Sort by Name");
}

QString ExtensionsLocalizable::sortLabelBySelected()
{
    return fixedText("SortLabel_bySelected", "Sort by Selected");
}

QString ExtensionsLocalizable::sortLabelByKind()
{
    return fixedText("SortLabel_byKind", "Sort by Kind");
}

QString ExtensionsLocalizable::sortLabelByNewest()
{
    return fixedText("SortLabel_byNewest", "Sort by Newest");
}

QString ExtensionsLocalizable::sortMenuByNewest()
{
    return fixedText("SortMenu_byNewest", "Newest");
}

QString ExtensionsLocalizable::sortMenuBySize_LargeToSmall()
{
    // Each direction is a separate menu item with a separate key, and the direction is spelled out
    // after the colon. The two name items follow the same pattern.
    return fixedText("SortMenu_bySize_LargeToSmall", "Size: Large to Small");
}

QString ExtensionsLocalizable::sortMenuBySize_SmallToLarge()
{
    return fixedText("SortMenu_bySize_SmallToLarge", "Size: Small to Large");
}

QString ExtensionsLocalizable::sortMenuByName_AZ()
{
    return fixedText("SortMenu_byName_AZ", "Name: A to Z");
}

QString ExtensionsLocalizable::sortMenuByName_ZA()
{
    return fixedText("SortMenu_byName_ZA", "Name: Z to A");
}

QString ExtensionsLocalizable::sortMenuBySelected()
{
    return fixedText("SortMenu_bySelected", "Selected");
}

QString ExtensionsLocalizable::sortMenuByState()
{
    return fixedText("SortMenu_byState", "State");
}

QString ExtensionsLocalizable::sortMenuByKind()
{
    return fixedText("SortMenu_byKind", "Kind");
}

QString ExtensionsLocalizable::sectionNewest()
{
    return fixedText("Section_Newest", "Newest Items");
}

QString ExtensionsLocalizable::sectionSelected()
{
    // Same English word as sortMenuBySelected(), but under another key, so that the heading and
    // the menu item can be translated differently.
    return fixedText("Section_Selection_Selected", "Selected");
}

QString ExtensionsLocalizable::sectionNotSelected()
{
    return fixedText("Section_Selection_NotSelected", "Not Selected");
}

QString ExtensionsLocalizable::sectionLess1MB()
{
    // The method name gives just the upper limit of the range, while the heading shows both ends.
    // The headings follow on from each other: an item of 5 MB belongs under "From 1 MB to 10 MB",
    // one of 50 MB under "From 10 MB to 100 MB". Moving a limit means changing two neighbouring
    // headings and the code that sorts items into them.
    return fixedText("Section_Size_Less1MB", "From 1 KB to 1 MB");
}

QString ExtensionsLocalizable::sectionLess10MB()
{
    return fixedText("Section_Size_Less10MB", "From 1 MB to 10 MB");
}

QString ExtensionsLocalizable::sectionLess100MB()
{
    return fixedText("Section_Size_Less100MB", "From 10 MB to 100 MB");
}

QString ExtensionsLocalizable::sectionLess1GB()
{
    return fixedText("Section_Size_Less1GB", "From 100 MB to 1 GB");
}

QString ExtensionsLocalizable::sectionMore1GB()
{
    // The last range is open, so its heading names a lower limit only.
    return fixedText("Section_Size_More1GB", "More than 1 GB");
}

QString ExtensionsLocalizable::sectionLoginItemsUser()
{
    return fixedText("Section_LoginItems_User", "User Login Items");
}

QString ExtensionsLocalizable::sectionLoginItemsApplication()
{
    return fixedText("Section_LoginItems_Application", "Application Login Items");
}

QString ExtensionsLocalizable::sectionInstallationsMac()
{
    return fixedText("Section_Installations_Mac", "Mac Installations");
}

QString ExtensionsLocalizable::sectionInstallationsIOS()
{
    return fixedText("Section_Installations_iOS", "iOS Installations");
}

QString ExtensionsLocalizable::sectionLaunchAgentsUser()
{
    return fixedText("Section_LaunchAgents_User", "User Launch Agents");
}

QString ExtensionsLocalizable::sectionLaunchAgentsSystem()
{
    // The key says System but the wording says "Common", which sets this heading apart from the
    // "System Daemons" of sectionLaunchAgentsDaemons().
    return fixedText("Section_LaunchAgents_System", "Common Launch Agents");
}

QString ExtensionsLocalizable::sectionLaunchAgentsDaemons()
{
    return fixedText("Section_LaunchAgents_Daemons", "System Daemons");
}

QString ExtensionsLocalizable::sectionScreenSaversUser()
{
    return fixedText("Section_ScreenSavers_User", "User Screen Savers");
}

QString ExtensionsLocalizable::sectionScreenSaversSystem()
{
    // Here the System key goes with the word "Global", whereas the panes, plugins and widgets
    // below use "System" in the wording too.
    return fixedText("Section_ScreenSavers_System", "Global Screen Savers");
}

QString ExtensionsLocalizable::sectionPreferencePanesUser()
{
    return fixedText("Section_PreferencePanes_User", "User Panes");
}

QString ExtensionsLocalizable::sectionPreferencePanesSystem()
{
    return fixedText("Section_PreferencePanes_System", "System Panes");
}

QString ExtensionsLocalizable::sectionInternetPluginsUser()
{
    return fixedText("Section_InternetPlugins_User", "User Plugins");
}

QString ExtensionsLocalizable::sectionInternetPluginsSystem()
{
    return fixedText("Section_InternetPlugins_System", "System Plugins");
}

QString ExtensionsLocalizable::sectionWidgetsUser()
{
    return fixedText("Section_Widgets_User", "User Widgets");
}

QString ExtensionsLocalizable::sectionWidgetsSystem()
{
    return fixedText("Section_Widgets_System", "System Widgets");
}

QString ExtensionsLocalizable::sectionBrowserExtensionsGoogleChrome()
{
    // The browser's name is part of the wording and not a placeholder, so supporting a further
    // browser takes a new method and a new key.
    return fixedText("Section_BrowserExtensions_GoogleChrome", "Google Chrome Extensions");
}

QString ExtensionsLocalizable::sectionBrowserExtensionsSafari()
{
    return fixedText("Section_BrowserExtensions_Safari", "Safari Extensions");
}

QString ExtensionsLocalizable::sectionBrowserExtensionsOpera()
{
    return fixedText("Section_BrowserExtensions_Opera", "Opera Extensions");
}

QString ExtensionsLocalizable::sectionBrowserExtensionsFirefox()
{
    return fixedText("Section_BrowserExtensions_Firefox", "Firefox Extensions");
}

QString ExtensionsLocalizable::selectionAlertTitle()
{
    return fixedText("SelectionAlert_Title", "Are you sure you want to remove the extension item?");
}

QString ExtensionsLocalizable::selectionAlertMessage()
{
    // The compiler joins the adjacent literals into one string without adding anything between
    // them. The space at the end of a piece is therefore needed: without it the text would read
    // "youare doing".
    return fixedText("SelectionAlert_Message",
        "Warning. Extensions removal might make a significant impact on your system. You should understand what you "
        "are doing, and how it can impact on the system. Do you want to continue?");
}

QString ExtensionsLocalizable::selectionAlertTitleForBrowserExtensions()
{
    // Browser extensions have their own title and message but no buttons of their own in this
    // class.
    return fixedText(
        "SelectionAlert_Title_BrowserExtensions", "Are you sure you want to remove the Browser Extension?");
}

QString ExtensionsLocalizable::selectionAlertMessageForBrowserExtensions()
{
    return fixedText("SelectionAlert_Message_BrowserExtensions",
        "Browser Extension will be removed from the Web Browser.\nYou should restart the Browser to complete extension "
        "removal.");
}

QString ExtensionsLocalizable::selectionAlertDefaultButtonTitle()
{
    // "Yes" and "No" answer the titles, which are both phrased as questions. A title reworded as a
    // statement would no longer fit these buttons.
    return fixedText("SelectionAlert_Button_Default", "Yes");
}

QString ExtensionsLocalizable::selectionAlertAlternateButtonTitle()
{
    return fixedText("SelectionAlert_Button_Alternate", "No");
}

QString ExtensionsLocalizable::sandboxedLoginItemCantBeRemovedMessage()
{
    return fixedText("SandboxedLoginItemCantBeRemovedMessage",
        "This item cannot be deleted\u00A0separately because it is a part of the application.");
}

QString ExtensionsLocalizable::extensionCantBeRemovedBecauseItInsideApplicationMessage()
{
    return fixedText("ExtensionCantBeRemovedBecauseItInsideApplicationMessage",
        "This Extension cannot be deleted separately because it is a part of the application.");
}

QString ExtensionsLocalizable::groupCellSelectedItemsBadgeMoreThanValue(const QString& value)
{
    // The value is text and not a number, so a caller passing "99" gets "99+", with digits and
    // grouping exactly as it formatted them.
    return formattedText("GroupCell_SelectedItemsBadgeMoreThan", "%@+", { value });
}

QString ExtensionsLocalizable::groupCellSelectedItemsBadgeTooltipForItemsCount(
    qint64 itemsCount, const QString& totalSize)
{
    // The list mixes types to follow the wording: a number for %ld, then text for %@. With 3 and
    // "12 MB" it reads "3 item(s) of 12 MB selected for removal".
    return formattedText(
        "GroupCell_SelectedItemsBadgeTooltip", "%ld item(s) of %@ selected for removal", { itemsCount, totalSize });
}

QString ExtensionsLocalizable::groupCellNewestItemsBadgeMoreThanValue(const QString& value)
{
    // Same pattern as the badge of selected items, under a separate key, so either badge can be
    // reworded alone.
    return formattedText("GroupCell_NewestItemsBadgeMoreThan", "%@+", { value });
}

QString ExtensionsLocalizable::groupCellNewestItemsBadgeTooltipForItemsCount(qint64 itemsCount)
{
    // The qint64 goes into the list as a 64-bit value, which is why the wording has %ld here and
    // not the %d used for the int32_t counts.
    return formattedText("GroupCell_NewestItemsBadgeTooltip", "%ld new item(s)", { itemsCount });
}

QString ExtensionsLocalizable::showCoreExtensionsAlertTitle()
{
    return fixedText("ShowCoreExtensionsAlert_Title", "Are you sure you want to show Core Extensions?");
}

QString ExtensionsLocalizable::showCoreExtensionsAlertMessage()
{
    return fixedText("ShowCoreExtensionsAlert_Message", "Removing Core Extensions may harm your computer.");
}

QString ExtensionsLocalizable::showCoreExtensionsAlertDefaultButtonTitle()
{
    // The answers repeat those of the removal alert but have their own keys, so this alert can get
    // more explicit buttons without changing the other.
    return fixedText("ShowCoreExtensionsAlert_Button_Default", "Yes");
}

QString ExtensionsLocalizable::showCoreExtensionsAlertAlternateButtonTitle()
{
    return fixedText("ShowCoreExtensionsAlert_Button_Alternate", "No");
}

QString ExtensionsLocalizable::operationCantBePerformedAlertTitle()
{
    return fixedText("OperationCantBePerformedAlert_Title", "Operation can't be performed.");
}

QString ExtensionsLocalizable::operationCantBePerformedAlertMessage()
{
    return fixedText("OperationCantBePerformedAlert_Message", "Something goes wrong.");
}

QString ExtensionsLocalizable::operationCantBePerformedAlertDefaultButtonTitle()
{
    // The one button text of this alert: it reports a failure and asks no question.
    return fixedText("OperationCantBePerformedAlert_Button_Default", "OK");
}

QString ExtensionsLocalizable::extensionCellShowButtonTooltipForItemInSystemPreferences()
{
    return fixedText("ExtensionCell_ShowButtonTooltip_ForItemInSystemPreferences", "Manage in System Preferences");
}

QString ExtensionsLocalizable::brokenItem()
{
    return fixedText("Extensions_BrokenItem", "Broken item");
}

QString ExtensionsLocalizable::manageSystemDaemonsInTerminal()
{
    return fixedText("Extensions_ManageSystemDaemonsInTerminal",
        "Daemons are strictly background processes that respond to low-level requests.\nLaunch Daemons are loaded when "
        "the system boots, before any user logs in. Daemons run in the system context at the lowest level, and make "
        "their services available to all user sessions. You can manage daemons using lauchctl command in Terminal app "
        "only.");
}

QString ExtensionsLocalizable::newItemBadgeTitle()
{
    return fixedText("NewItemBadge_Title", "New");
}

QString ExtensionsLocalizable::searchingProgressIndicatorToolTip()
{
    return fixedText("ProgressIndicatorToolTip", "Searching...");
}

QString ExtensionsLocalizable::enableElementSwitcherToolTip()
{
    // The tool tips tell what a click will do and not the present state, so this one suits an item
    // that is disabled and disableElementSwitcherToolTip() one that is enabled.
    return fixedText("EnableElementSwitcher_ToolTip", "Click to enable this item");
}

QString ExtensionsLocalizable::disableElementSwitcherToolTip()
{
    return fixedText("DisableElementSwitcher_ToolTip", "Click to disable this item");
}

QString ExtensionsLocalizable::fullDiskAccessCellContents(const QString& appName)
{
    // This wording has no markup, unlike fullDiskAccessWindowBody(), so the same name may have to
    // be passed in two forms, plain here and escaped there.
    return formattedText(
        "FullDiskAccessCell_Contents", "%@ needs access to show installed Safari Extensions", { appName });
}

QString ExtensionsLocalizable::fullDiskAccessCellButtonTitle()
{
    return fixedText("FullDiskAccessCell_ButtonTitle", "Grant Access");
}

QString ExtensionsLocalizable::fullDiskAccessWindowTitle()
{
    return fixedText("FullDiskAccessWindow_Title", "Grant Full Disk Access");
}

QString ExtensionsLocalizable::fullDiskAccessWindowBody(const QString& appName)
{
    // The name lands inside the <b> element, where an unescaped & or < in it would be read as
    // markup. The <a> element has no href, so the text itself does not say where the link leads.
    // Translations have to keep both pairs of tags as well as the placeholder.
    return formattedText("FullDiskAccessWindow_Body",
        "Open <a>Privacy Settings in System Preferences</a>, unlock making changes, and drag\n<b>%@</b>\nto the list "
        "of applications with full disk access.",
        { appName });
}

QString ExtensionsLocalizable::fullDiskAccessWindowCloseButtonTitle()
{
    return fixedText("FullDiskAccessWindow_CloseButtonTitle", "Close");
}

QString ExtensionsLocalizable::fullDiskAccessWindowReadMoreButtonTitle()
{
    return fixedText("FullDiskAccessWindow_ReadMoreButtonTitle", "Read more");
}
