/*
 * Tests the names, descriptions and empty-list texts of dependency groups and extension kinds,
 * first without any string table, then with German tables, then against the English tables shipped
 * in the app. The fixture supplies a bundle without tables as the main bundle; a test that needs
 * translations adds a table to it before its first lookup. Group types and kinds are plain numbers
 * that index the name lists below, so the order of those lists is part of what is checked. The
 * last tests stand outside the fixture and set their own locale and bundle where they need them.
 */
#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Network/PromoManager.h"
#include "TestSupport.h"
#include "TextsTestUtil.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/GeneralStringsLocalizable.h"
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include <functional>

namespace AppModelLocalizableTestFile {

using TextsTestUtil::TestBundle;

namespace {

// The position is the group type's number: "Executables" is type 0, "Caches" type 8 and "Broken
// Alias" type 17. A new type needs its name at the matching place and a higher bound in the loops
// that stop at 18.
const QStringList kGroupNames { "Executables", "Preference Panes", "Kernel Extensions", "Application Support",
    "Plugins", "Shared", "Library", "Growl", "Caches", "Containers", "Preferences", "Logs", "Cookies", "Crash Reports",
    "Login Items", "Dock Icon", "Aliases", "Broken Alias" };
// Indexed by ExtGroupType in the same way. The ninth entry, "Extensions", belongs to
// ExtGroupTypeNone, which is why loops over this list include that value.
const QStringList kExtensionNames { "Launch Agents", "Login Items", "Internet Plugins", "Widgets", "Screen Savers",
    "Web Browser Extensions", "Preference Panes", "Installations", "Extensions" };

// GoogleTest makes a new fixture object for each test, so a table added in one test is not in the
// bundle object of the next.
class AppModelLocalizableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A German locale with no German table makes every lookup miss, so what comes back is the
        // built-in English and not a translation.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        m_bundle.makeMain(); // no tables at all
    }

    TestBundle m_bundle;
};

TEST_F(AppModelLocalizableTest, WithoutATableGivesTheEnglishTexts)
{
    // The accessors are stored uncalled and run in the loop below, after SetUp() has installed the
    // bundle.
    const std::pair<std::function<QString()>, QString> cases[] = {
        { AppModelLocalizable::applicationsTabName, "Applications" },
        { AppModelLocalizable::extensionsTabName, "Extensions" },
        { AppModelLocalizable::remainsTabName, "Remains" },
        { AppModelLocalizable::applicationsTabToolTip, "Click to show installed Applications" },
        { AppModelLocalizable::extensionsTabToolTip, "Click to show installed Extensions" },
        { AppModelLocalizable::remainsTabToolTip, "Click to show broken Service Files" },
        { AppModelLocalizable::supportedFileTypesGroupName, "Supported Document Types" },
        { AppModelLocalizable::supportedFileTypesGroupDescription, "File types supported by the application." },
    };
    for (const auto& [accessor, expected] : cases)
        EXPECT_EQ(accessor(), expected);
}

TEST_F(AppModelLocalizableTest, GroupNamesFallBackToTheRegisteredNames)
{
    for (int32_t type = 0; type < 18; ++type) {
        EXPECT_EQ(AppModelLocalizable::localizedDependenciesGroupNameForType(type), kGroupNames[type]) << type;
        // The literal list and the registered names are compared separately, so a name changed in
        // both the registry and the fallback is still noticed.
        EXPECT_EQ(AppModelLocalizable::localizedDependenciesGroupNameForType(type),
            AppDependencyGroupName::GetNameByType(type))
            << type;
        // An empty text and a null one are told apart here: a missing description must be
        // QString(""), not a default-made QString.
        const QString description = AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type);
        EXPECT_TRUE(description.isEmpty() && !description.isNull()) << type;
    }
    // The nearest values outside 0 to 17 on either side, one further off, and both ends of the
    // 32-bit range, where an index calculated from the type could overflow.
    for (int32_t type : { -1, 18, 100, INT32_MIN, INT32_MAX }) {
        EXPECT_EQ(AppModelLocalizable::localizedDependenciesGroupNameForType(type), "Group not defined") << type;
        EXPECT_TRUE(AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type).isEmpty()) << type;
    }
}

TEST_F(AppModelLocalizableTest, ExtensionTextsFallBackToTheKindNames)
{
    for (uint32_t kind = 0; kind <= ExtGroupTypeNone; ++kind) {
        const auto type = ExtGroupType(kind);
        EXPECT_EQ(AppModelLocalizable::extensionsGroupNameForType(type), kExtensionNames[kind]) << kind;
        // The fallback is the kind's name, with no placeholder to fill, so the application name
        // passed in must not show up in the result, whatever percent signs it holds.
        EXPECT_EQ(AppModelLocalizable::extensionsGroupDescriptionForType(type, "Brisko %@ 100%"), kExtensionNames[kind])
            << kind;
        EXPECT_TRUE(AppModelLocalizable::noItemsForType(type).isEmpty()) << kind;
    }
}

TEST_F(AppModelLocalizableTest, TranslatedEntriesUseTheKeyWordsOfTheKinds)
{
    ASSERT_TRUE(m_bundle.addTable("de", "AppModelLocalizable",
        "\"TabName_Remains\" = \"Reste\";\n"
        "\"DepGroupName_DesktopAlias\" = \"Verkn\xC3\xBCpfungen\";\n"
        "\"DepGroupName_Aliases\" = \"Wrong key\";\n"
        "\"DepGroupName_Binaries\" = \"???\";\n"
        "\"DepGroupName_Executables\" = \"Wrong key\";\n"
        "\"DepGroupName_Caches\" = \"Zwischenspeicher\";\n"
        "\"DepGroupDescription_Caches\" = \"Tempor\xC3\xA4re Daten\";\n"
        "\"DepGroupDescription_Logs\" = \"???\";\n"
        "\"DepGroupName_Unknown\" = \"Wrong key\";\n"
        "\"ExtGroupName_LoginItems\" = \"Anmeldeobjekte\";\n"
        "\"ExtGroupName_Widgets\" = \"???\";\n"
        "\"ExtGroupDescription_LaunchAgents\" = \"Dienste, die %@ findet: %d\";\n"
        "\"ExtGroupDescription_Widgets\" = \"???\";\n"
        "\"ExtGroupNoItems_ScreenSavers\" = \"Keine Bildschirmschoner\";\n"
        "\"ExtGroupNoItems_Installations\" = \"???\";\n"));
    struct Case {
        QString actual;
        QString expected;
    };
    // The accessors run while this array is filled, so the table has to be added before it.
    const Case cases[] = {
        { AppModelLocalizable::remainsTabName(), "Reste" },
        { AppModelLocalizable::applicationsTabName(), "Applications" },
        { AppModelLocalizable::localizedDependenciesGroupNameForType(APP_DEPENDENCY_GROUP_TYPE_ALIASES),
            QString::fromUtf8("Verkn\xC3\xBCpfungen") },
        { AppModelLocalizable::localizedDependenciesGroupNameForType(APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES),
            "Executables" },
        { AppModelLocalizable::localizedDependenciesGroupNameForType(APP_DEPENDENCY_GROUP_TYPE_CACHES),
            "Zwischenspeicher" },
        { AppModelLocalizable::localizedDependenciesGroupNameForType(APP_DEPENDENCY_GROUP_TYPE_UNKNOWN),
            "Group not defined" },
        { AppModelLocalizable::localizedDependenciesGroupDescriptionForType(APP_DEPENDENCY_GROUP_TYPE_CACHES),
            QString::fromUtf8("Tempor\xC3\xA4re Daten") },
        { AppModelLocalizable::localizedDependenciesGroupDescriptionForType(APP_DEPENDENCY_GROUP_TYPE_LOGS), "" },
        { AppModelLocalizable::extensionsGroupNameForType(ExtGroupTypeLoginItems), "Anmeldeobjekte" },
        { AppModelLocalizable::extensionsGroupNameForType(ExtGroupTypeWidgets), "Widgets" },
        // Formatted plainly: the name goes in unchanged, a count placeholder
        // without an argument stays empty.
        { AppModelLocalizable::extensionsGroupDescriptionForType(ExtGroupTypeLaunchAgents, "Brisko & %d"),
            "Dienste, die Brisko & %d findet: " },
        { AppModelLocalizable::extensionsGroupDescriptionForType(ExtGroupTypeWidgets, "Brisko"), "Widgets" },
        { AppModelLocalizable::noItemsForType(ExtGroupTypeScreenSavers), "Keine Bildschirmschoner" },
        { AppModelLocalizable::noItemsForType(ExtGroupTypeInstallations), "" },
        { AppModelLocalizable::noItemsForType(ExtGroupTypeNone), "" },
    };
    // The index is printed because the strings alone don't tell which accessor was called.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// Every kind reads the keys built from its own key word (written here from
// the list of keys, not from the code) and no other.
TEST_F(AppModelLocalizableTest, EveryKindReadsTheKeysOfItsKeyWord)
{
    // Listed in the order of the type numbers, since the position is written into each value below
    // and later compared with the type. The words differ from the displayed names: type 0 is
    // Binaries here and "Executables" on screen.
    const QStringList groupKeyWords { "Binaries", "PrefPanes", "KernelExtensions", "AppSupport", "Plugins", "Shared",
        "Library", "Growl", "Caches", "Containers", "Preferences", "Logs", "Cookies", "CrashReports", "LoginItems",
        "DockIcon", "DesktopAlias", "BrokenAlias" };
    // One entry fewer than kExtensionNames, as ExtGroupTypeNone has no key word.
    const QStringList extensionKeyWords { "LaunchAgents", "LoginItems", "InternetPlugins", "Widgets", "ScreenSavers",
        "WebBrowserExtensions", "PreferencePanes", "Installations" };
    // Each value carries its kind of text and its number, so no two entries are alike.
    // DepGroupName_Caches becomes "name 8"; if type 8 read a neighbour's key or the description
    // key, the answer would differ.
    QByteArray table;
    for (int i = 0; i < groupKeyWords.size(); ++i) {
        table += QStringLiteral("\"DepGroupName_%1\" = \"name %2\";\n").arg(groupKeyWords[i]).arg(i).toUtf8();
        table += QStringLiteral("\"DepGroupDescription_%1\" = \"description %2\";\n")
                     .arg(groupKeyWords[i])
                     .arg(i)
                     .toUtf8();
    }
    for (int i = 0; i < extensionKeyWords.size(); ++i) {
        table += QStringLiteral("\"ExtGroupName_%1\" = \"ext name %2\";\n").arg(extensionKeyWords[i]).arg(i).toUtf8();
        // The two arg() calls fill %1 and %2 and leave "%@" alone, as it is no place marker of
        // QString. Widgets thus gets "ext description 3 for %@", and the accessor under test fills
        // in the rest.
        table += QStringLiteral("\"ExtGroupDescription_%1\" = \"ext description %2 for %@\";\n")
                     .arg(extensionKeyWords[i])
                     .arg(i)
                     .toUtf8();
        table
            += QStringLiteral("\"ExtGroupNoItems_%1\" = \"no items %2\";\n").arg(extensionKeyWords[i]).arg(i).toUtf8();
    }
    ASSERT_TRUE(m_bundle.addTable("de", "AppModelLocalizable", table));

    for (int32_t type = 0; type < 18; ++type) {
        EXPECT_EQ(
            AppModelLocalizable::localizedDependenciesGroupNameForType(type), QStringLiteral("name %1").arg(type));
        EXPECT_EQ(AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type),
            QStringLiteral("description %1").arg(type));
    }
    // Stops before ExtGroupTypeNone, which is checked on its own below.
    for (uint32_t kind = 0; kind < 8; ++kind) {
        const auto type = ExtGroupType(kind);
        EXPECT_EQ(AppModelLocalizable::extensionsGroupNameForType(type), QStringLiteral("ext name %1").arg(kind));
        EXPECT_EQ(AppModelLocalizable::extensionsGroupDescriptionForType(type, "Brisko"),
            QStringLiteral("ext description %1 for Brisko").arg(kind));
        EXPECT_EQ(AppModelLocalizable::noItemsForType(type), QStringLiteral("no items %1").arg(kind));
    }
    // Kind 8 and the numbers outside the group kinds look nothing up.
    EXPECT_EQ(AppModelLocalizable::extensionsGroupNameForType(ExtGroupTypeNone), "Extensions");
    EXPECT_EQ(AppModelLocalizable::extensionsGroupDescriptionForType(ExtGroupTypeNone, "Brisko"), "Extensions");
    EXPECT_EQ(AppModelLocalizable::localizedDependenciesGroupNameForType(-1), "Group not defined");
    EXPECT_EQ(AppModelLocalizable::localizedDependenciesGroupNameForType(18), "Group not defined");
}

// The English table shipped in Brisko.app says what the built-in English
// says: a key or a text mistyped in it would show up here.
TEST(ShippedEnglishTablesTest, AgreeWithTheBuiltInEnglish)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const QString shipped = TestSupport::mainAppBundlePath();
    // Checked first because a missing table would go unnoticed later: both passes would then
    // return the built-in English and agree.
    for (const char* table : { "AppModelLocalizable", "RemoveProcessAlertsLocalizable", "GeneralStringsLocalizable" })
        ASSERT_TRUE(QFileInfo::exists(shipped + "/Contents/Resources/en.lproj/" + table + ".strings")) << table;

    // Called twice with different main bundles. The lookups happen inside the call, so the same
    // code gives the table's texts the first time and the built-in ones the second, in the same
    // order. The loop over the group types runs from -1 to 18 and so takes in one undefined number
    // at each end.
    auto allTexts = [] {
        QStringList texts { AppModelLocalizable::applicationsTabName(), AppModelLocalizable::extensionsTabName(),
            AppModelLocalizable::remainsTabName(), AppModelLocalizable::applicationsTabToolTip(),
            AppModelLocalizable::extensionsTabToolTip(), AppModelLocalizable::remainsTabToolTip(),
            AppModelLocalizable::supportedFileTypesGroupName(),
            AppModelLocalizable::supportedFileTypesGroupDescription(),
            RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message(),
            GeneralStringsLocalizable::revealInFinderButtonToolTip() };
        // The groups' descriptions have no built-in English: only the table
        // holds them (checked below).
        for (int32_t type = -1; type <= 18; ++type)
            texts << AppModelLocalizable::localizedDependenciesGroupNameForType(type);
        for (uint32_t kind = 0; kind <= ExtGroupTypeNone; ++kind)
            texts << AppModelLocalizable::extensionsGroupNameForType(ExtGroupType(kind));
        return texts;
    };
    Platform::Bundle::setMainBundlePathForTesting(shipped);
    // Has to be collected while the shipped app is still the main bundle.
    const QStringList fromTables = allTexts();
    for (int32_t type = 0; type < 18; ++type)
        EXPECT_FALSE(AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type).isEmpty()) << type;
    // So have the extensions groups' descriptions and empty-group texts.
    for (uint32_t kind = 0; kind < ExtGroupTypeNone; ++kind) {
        const auto type = ExtGroupType(kind);
        // Without a table entry the description is the kind's name, as tested above, so a
        // difference between the two shows that the table supplied it.
        EXPECT_NE(AppModelLocalizable::extensionsGroupDescriptionForType(type, PromoManager::getAppShortName()),
            AppModelLocalizable::extensionsGroupNameForType(type))
            << kind;
        EXPECT_FALSE(AppModelLocalizable::noItemsForType(type).isEmpty()) << kind;
    }
    TestBundle empty;
    empty.makeMain();
    const QStringList builtIn = allTexts();
    // Compares the lists as a whole: ten single texts, twenty group names and nine kind names,
    // each at the same position in both.
    EXPECT_EQ(fromTables, builtIn);
}

TEST(RemoveProcessAlertsLocalizableTest, SudoersMessageIsLookedUpInTheRemovalAlertsTable)
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle bundle;
    // Two layers of escaping meet here: \\\" in C++ puts \" into the table, which is read as a
    // plain quotation mark. The "d" of the German word is written \x64 because a hex escape takes
    // in all hex digits that follow, and a plain "d" would be swallowed by \xA4.
    ASSERT_TRUE(bundle.addTable("de", "RemoveProcessAlertsLocalizable",
        "\"SudoersPermissionsAlert_message\" = \"Die Datei \\\"/etc/sudoers\\\" ist besch\xC3\xA4\x64igt.\";"));
    bundle.makeMain();
    EXPECT_EQ(RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message(),
        QString::fromUtf8("Die Datei \"/etc/sudoers\" ist besch\xC3\xA4\x64igt."));
}

TEST(PromoManagerTest, ShortNameIsFixed)
{
    EXPECT_EQ(PromoManager::getAppShortName(), "Brisko");
}

} // namespace

} // namespace AppModelLocalizableTestFile
