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
    // The chained calls add to this one object, so later loops go on filling the same table. The
    // two SupportedFileTypes texts are written out here because they have getters of their own
    // that take no kind number; the loops below reach the other groups by number.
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

    // One key with its English text. It serves group names, group descriptions and extension names
    // alike. Both members point to string literals, which live as long as the program, so nothing
    // here is owned or freed.
    struct Kind {
        const char* key;
        // For names this is both the table text and the expected result, as no placeholder has to
        // be filled in. For group descriptions it is the table text alone, and the result without
        // a table is passed separately.
        const char* english;
    };
    // The place in this array is the kind number that the getter receives, so the order is part of
    // the data. Entry 0 is Binaries, entry 3 AppSupport and entry 17 BrokenAlias. Moving an entry
    // would pair its key with the text of another kind.
    const Kind groupKinds[] = { { "DepGroupName_Binaries", "Executables" },
        { "DepGroupName_PrefPanes", "Preference Panes" }, { "DepGroupName_KernelExtensions", "Kernel Extensions" },
        { "DepGroupName_AppSupport", "Application Support" }, { "DepGroupName_Plugins", "Plugins" },
        { "DepGroupName_Shared", "Shared" }, { "DepGroupName_Library", "Library" }, { "DepGroupName_Growl", "Growl" },
        { "DepGroupName_Caches", "Caches" }, { "DepGroupName_Containers", "Containers" },
        { "DepGroupName_Preferences", "Preferences" }, { "DepGroupName_Logs", "Logs" },
        { "DepGroupName_Cookies", "Cookies" }, { "DepGroupName_CrashReports", "Crash Reports" },
        { "DepGroupName_LoginItems", "Login Items" }, { "DepGroupName_DockIcon", "Dock Icon" },
        { "DepGroupName_DesktopAlias", "Aliases" }, { "DepGroupName_BrokenAlias", "Broken Alias" } };
    // The getter needs an argument, so each row wraps it in a lambda. The number is captured by
    // value because the counter changes with each pass and is gone once the loop ends. For type 3
    // the row pairs DepGroupName_AppSupport with the getter's answer for 3, expected to be
    // "Application Support".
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
    // The numbering is that of the names: entry 8 is Caches in both arrays. A new kind therefore
    // goes to the same place in each. The loops take their lengths from their own array and do not
    // compare them. The last argument is the result expected without a table.
    for (int32_t type = 0; type < int32_t(std::size(groupDescriptions)); ++type) {
        rows.tableOnly(
            groupDescriptions[type].key, groupDescriptions[type].english,
            [type] { return AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type); }, "");
    }

    // Here too the place is the number, this time of an ExtGroupType, from 0 for LaunchAgents to 7
    // for Installations. The last loop of this function reads the English names again as the
    // fallback of the descriptions, so this array must have at least as many entries as
    // extensionTexts.
    const Kind extensionKinds[] = { { "ExtGroupName_LaunchAgents", "Launch Agents" },
        { "ExtGroupName_LoginItems", "Login Items" }, { "ExtGroupName_InternetPlugins", "Internet Plugins" },
        { "ExtGroupName_Widgets", "Widgets" }, { "ExtGroupName_ScreenSavers", "Screen Savers" },
        { "ExtGroupName_WebBrowserExtensions", "Web Browser Extensions" },
        { "ExtGroupName_PreferencePanes", "Preference Panes" }, { "ExtGroupName_Installations", "Installations" } };
    // The cast turns the counter into the enumeration, which works as long as the enumerators
    // follow one another from 0 in the order of the array. An unsigned counter compares with
    // std::size without the cast that the signed loops above need.
    for (uint32_t kind = 0; kind < std::size(extensionKinds); ++kind) {
        rows.formatted(
            extensionKinds[kind].key, extensionKinds[kind].english,
            [kind] { return AppModelLocalizable::extensionsGroupNameForType(ExtGroupType(kind)); },
            extensionKinds[kind].english);
    }

    // The extensions groups' descriptions name the application; without the
    // table they are the group's name and the empty group says nothing.
    struct ExtensionKind {
        // Key of the description. It shares its ending with the name key of the same kind, as in
        // ExtGroupName_Widgets and ExtGroupDescription_Widgets.
        const char* descriptionKey;
        // The text as it stands in the table, with %@ where the application's name goes. Only the
        // launch agents, login items and web browser extensions have that placeholder.
        const char* description;
        // The result expected once the sample name is filled in. Where the description has no %@
        // the two texts are equal, so an edit of one has to be made in the other as well.
        const char* descriptionForBrisko;
        // Key of the text for a group without items. It gets a row of its own, apart from the
        // description.
        const char* noItemsKey;
        const char* noItems;
    };
    // The order has to be that of extensionKinds, because one counter reads both arrays in the
    // loop below.
    const ExtensionKind extensionTexts[] = {
        { "ExtGroupDescription_LaunchAgents",
            "Launch agents and daemons are small programs that start with your Mac or when you log in and keep "
            "running in the background: updaters, sync helpers, licence checkers. %@ can switch them off or remove "
            "them.",
            "Launch agents and daemons are small programs that start with your Mac or when you log in and keep "
            "running in the background: updaters, sync helpers, licence checkers. Brisko can switch them off or "
            "remove them.",
            "ExtGroupNoItems_LaunchAgents", "No launch agents or daemons found" },
        { "ExtGroupDescription_LoginItems",
            "Login items open when you log in: helpers that applications carry inside them, which %@ can switch on "
            "and off, and the items of your account, which can be removed.",
            "Login items open when you log in: helpers that applications carry inside them, which Brisko can switch "
            "on and off, and the items of your account, which can be removed.",
            "ExtGroupNoItems_LoginItems", "No login items found" },
        { "ExtGroupDescription_InternetPlugins",
            "Internet plug-ins show content of other kinds inside web pages. Remove only those you no longer need.",
            "Internet plug-ins show content of other kinds inside web pages. Remove only those you no longer need.",
            "ExtGroupNoItems_InternetPlugins", "No internet plug-ins found" },
        { "ExtGroupDescription_Widgets", "Widgets are small applications of the Dashboard.",
            "Widgets are small applications of the Dashboard.", "ExtGroupNoItems_Widgets", "No widgets found" },
        { "ExtGroupDescription_ScreenSavers",
            "Screen savers that are installed for your account and for every user of this Mac.",
            "Screen savers that are installed for your account and for every user of this Mac.",
            "ExtGroupNoItems_ScreenSavers", "No screen savers found" },
        { "ExtGroupDescription_WebBrowserExtensions",
            "Extensions of your web browsers. %@ removes them from the browser's own settings too.",
            "Extensions of your web browsers. Brisko removes them from the browser's own settings too.",
            "ExtGroupNoItems_WebBrowserExtensions", "No browser extensions found" },
        { "ExtGroupDescription_PreferencePanes",
            "Preference panes add settings of other programs to System Preferences.",
            "Preference panes add settings of other programs to System Preferences.", "ExtGroupNoItems_PreferencePanes",
            "No preference panes found" },
        { "ExtGroupDescription_Installations",
            "Disk images, installer packages and iOS application archives left on your disk after an installation.",
            "Disk images, installer packages and iOS application archives left on your disk after an installation.",
            "ExtGroupNoItems_Installations", "No installation files found" },
    };
    // Each pass adds two rows, the description and the text of the empty group, so the eight kinds
    // give sixteen rows.
    for (uint32_t kind = 0; kind < std::size(extensionTexts); ++kind) {
        // The reference is used only within this pass. The lambdas do not capture it, since the
        // array it points into ends with the function; they keep just the number.
        const ExtensionKind& texts = extensionTexts[kind];
        // This kind of row carries two expected results: the filled-in text with the table, and
        // the group's name without it. For kind 1 these are the login items description with the
        // sample name in place of %@, and "Login Items".
        rows.tableOnlyFormatted(
                texts.descriptionKey, texts.description,
                [kind] {
                    // The name passed here has to be the one written out in descriptionForBrisko,
                    // or the expected text can no longer match.
                    return AppModelLocalizable::extensionsGroupDescriptionForType(
                        ExtGroupType(kind), QStringLiteral("Brisko"));
                },
                texts.descriptionForBrisko, extensionKinds[kind].english)
            .tableOnly(
                texts.noItemsKey, texts.noItems,
                [kind] { return AppModelLocalizable::noItemsForType(ExtGroupType(kind)); }, "");
    }
    return rows;
}

// The variable exists for its initializer: a namespace-scope object is initialized without anyone
// calling it, and that runs the registration. Its value is not read, hence the attribute against
// the warning. The order of such initializers across source files is not fixed, so no row may
// count on those of another file being registered first.
[[maybe_unused]] const int appModelLocalizableRows = registerCatalogueRows(appModelRows().take());

// The same registration with the table built in place. A text row needs key, English text and
// getter; a formatted row adds the result for a sample value. The curly quotes belong to the table
// text, so they surround the inserted value: the folder message ends in the sample path between
// its quotes, with the slashes unchanged.
[[maybe_unused]] const int generalStringsLocalizableRows = registerCatalogueRows(
    TableRows("GeneralStringsLocalizable")
        .text(
            "RevealInFinderButton_ToolTip", "Reveal in Finder", GeneralStringsLocalizable::revealInFinderButtonToolTip)
        .text("OpenFailure_LinkTitle", "Can\u2019t open the page", GeneralStringsLocalizable::linkNotOpenedTitle)
        .formatted(
            "OpenFailure_LinkMessage", "No program on this computer opened \u201c%@\u201d.",
            [] { return GeneralStringsLocalizable::linkNotOpenedMessage("https://oruvex.com/"); },
            "No program on this computer opened \u201chttps://oruvex.com/\u201d.")
        .text("OpenFailure_FolderTitle", "Can\u2019t show the folder", GeneralStringsLocalizable::folderNotShownTitle)
        .formatted(
            "OpenFailure_FolderMessage", "No file manager on this computer showed \u201c%@\u201d.",
            [] { return GeneralStringsLocalizable::folderNotShownMessage("/Users/a/Logs"); },
            "No file manager on this computer showed \u201c/Users/a/Logs\u201d.")
        .text("OpenFailure_MailTitle", "Can\u2019t open the message", GeneralStringsLocalizable::mailNotComposedTitle)
        .text("OpenFailure_MailMessage", "No mail program on this computer took it. What you wrote stays in the form.",
            GeneralStringsLocalizable::mailNotComposedMessage)
        .take());

} // namespace
