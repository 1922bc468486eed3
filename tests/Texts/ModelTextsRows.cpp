// Rows of the catalogues of the model's own categories and of the text the
// file lists share.

#include "TableRows.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <iterator>

namespace {

// The keys of the group texts are built from a key word of the kind; the
// table's English names are the names the kinds fall back to.
TableRows appModelRows()
{
    TableRows rows("AppModelLocalizable");
    rows.text("TabName_Applications", "Applications", AppModelLocalizable::applicationsTabName)
        .text("TabName_Extensions", "Extensions", AppModelLocalizable::extensionsTabName)
        .text("TabName_Remains", "Remains", AppModelLocalizable::remainsTabName)
        .text("TabName_Applications_ToolTip", "Click to show installed Applications",
            AppModelLocalizable::applicationsTabToolTip)
        .text("TabName_Extensions_ToolTip", "Click to show installed Extensions",
            AppModelLocalizable::extensionsTabToolTip)
        .text("TabName_Remains_ToolTip", "Click to show broken Service Files", AppModelLocalizable::remainsTabToolTip)
        .text("DepGroupName_SupportedFileTypes", "Supported Document Types",
            AppModelLocalizable::supportedFileTypesGroupName)
        .text("DepGroupDescription_SupportedFileTypes", "File types supported by the application.",
            AppModelLocalizable::supportedFileTypesGroupDescription);

    struct Kind {
        const char* key;
        const char* english;
    };
    const Kind groupKinds[] = { { "DepGroupName_Binaries", "Executables" },
        { "DepGroupName_PrefPanes", "Preference Panes" }, { "DepGroupName_KernelExtensions", "Kernel Extensions" },
        { "DepGroupName_AppSupport", "Application Support" }, { "DepGroupName_Plugins", "Plugins" },
        { "DepGroupName_Shared", "Shared" }, { "DepGroupName_Library", "Library" }, { "DepGroupName_Growl", "Growl" },
        { "DepGroupName_Caches", "Caches" }, { "DepGroupName_Containers", "Containers" },
        { "DepGroupName_Preferences", "Preferences" }, { "DepGroupName_Logs", "Logs" },
        { "DepGroupName_Cookies", "Cookies" }, { "DepGroupName_CrashReports", "Crash Reports" },
        { "DepGroupName_LoginItems", "Login Items" }, { "DepGroupName_DockIcon", "Dock Icon" },
        { "DepGroupName_DesktopAlias", "Aliases" }, { "DepGroupName_BrokenAlias", "Broken Alias" } };
    for (int32_t type = 0; type < int32_t(std::size(groupKinds)); ++type) {
        rows.formatted(
            groupKinds[type].key, groupKinds[type].english,
            [type] { return AppModelLocalizable::localizedDependenciesGroupNameForType(type); },
            groupKinds[type].english);
    }

    // The group descriptions have no built-in English: without the table
    // they are empty.
    const Kind groupDescriptions[] = {
        { "DepGroupDescription_Binaries", "The application itself and the programs it runs." },
        { "DepGroupDescription_PrefPanes", "Panels the application adds to System Preferences." },
        { "DepGroupDescription_KernelExtensions", "Drivers the application loads into the system\u2019s kernel." },
        { "DepGroupDescription_AppSupport", "Data, settings and resources the application keeps for its work." },
        { "DepGroupDescription_Plugins", "Add-ons the application installs into other programs or into the system." },
        { "DepGroupDescription_Shared", "Files the application shares with other applications of the same maker." },
        { "DepGroupDescription_Library", "Other files of the application in the Library folders." },
        { "DepGroupDescription_Growl", "Notification settings the application registered with Growl." },
        { "DepGroupDescription_Caches",
            "Temporary data the application keeps to work faster. It is made again when needed." },
        { "DepGroupDescription_Containers", "The private folders in which a sandboxed application keeps its data." },
        { "DepGroupDescription_Preferences", "The application\u2019s settings." },
        { "DepGroupDescription_Logs", "Records of the application\u2019s activity and errors." },
        { "DepGroupDescription_Cookies", "Data that web sites stored through the application." },
        { "DepGroupDescription_CrashReports", "Reports the system wrote when the application quit unexpectedly." },
        { "DepGroupDescription_LoginItems", "Programs the application starts when you log in." },
        { "DepGroupDescription_DockIcon", "The application\u2019s icon in the Dock." },
        { "DepGroupDescription_DesktopAlias", "Aliases that point to the application." },
        { "DepGroupDescription_BrokenAlias", "Aliases whose original item no longer exists." },
    };
    for (int32_t type = 0; type < int32_t(std::size(groupDescriptions)); ++type) {
        rows.tableOnly(
            groupDescriptions[type].key, groupDescriptions[type].english,
            [type] { return AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type); }, "");
    }

    const Kind extensionKinds[] = { { "ExtGroupName_LaunchAgents", "Launch Agents" },
        { "ExtGroupName_LoginItems", "Login Items" }, { "ExtGroupName_InternetPlugins", "Internet Plugins" },
        { "ExtGroupName_Widgets", "Widgets" }, { "ExtGroupName_ScreenSavers", "Screen Savers" },
        { "ExtGroupName_WebBrowserExtensions", "Web Browser Extensions" },
        { "ExtGroupName_PreferencePanes", "Preference Panes" }, { "ExtGroupName_Installations", "Installations" } };
    for (uint32_t kind = 0; kind < std::size(extensionKinds); ++kind) {
        rows.formatted(
            extensionKinds[kind].key, extensionKinds[kind].english,
            [kind] { return AppModelLocalizable::extensionsGroupNameForType(ExtGroupType(kind)); },
            extensionKinds[kind].english);
    }
    return rows;
}

[[maybe_unused]] const int appModelLocalizableRows = registerCatalogueRows(appModelRows().take());

[[maybe_unused]] const int generalStringsLocalizableRows
    = registerCatalogueRows(TableRows("GeneralStringsLocalizable")
                                .text("RevealInFinderButton_ToolTip", "Reveal in Finder",
                                    GeneralStringsLocalizable::revealInFinderButtonToolTip)
                                .take());

} // namespace
