/*
 * Checks the texts that offer a complete uninstall or a clean-up, taken from three text classes. A
 * shared list of rows holds the English wording of each key, and for texts with arguments also a
 * sample call and its result. That list is registered before main() and compared in the first
 * test. The second test swaps in German entries made of bare placeholders to show which arguments
 * the counted texts pass, and the last one compares table files of the main program and its helper
 * on disk.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "CatalogueRowChecks.h"
#include "Platform/Foundation/StringsTable.h"
#include "TestSupport.h"
#include "TextsTestUtil.h"
#include "Views/Texts/RichNotificationWCLocalizable.h"
#include "Views/Texts/UserNotificationsLocalizable.h"
#include "Views/Texts/WatcherOfferWCLocalizable.h"

namespace HelperOfferTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// Rows of the texts of this area, in the order of the catalogues.
const std::vector<CatalogueRow>& helperOfferRows()
{
    // fixedTextRow serves texts without arguments. The other rows are written out as table, key,
    // English format, a lambda that calls the function with sample values, and the result expected
    // from it. A numbered placeholder picks its argument by position, so a format may skip one:
    // "%1$@ ... %3$ld" leaves out the second argument, which is still passed. For
    // RecommTypeTwo_Title a count of 3 gives "2 other app(s)", because the named app is taken off,
    // while DescriptionOfAlert prints its count of 2 unchanged.
    static const std::vector<CatalogueRow> rows {
        fixedTextRow(
            WatcherOfferWCLocalizable::kTableName, "YesButtonTitle", "Yes", &WatcherOfferWCLocalizable::yesButtonTitle),
        fixedTextRow(
            WatcherOfferWCLocalizable::kTableName, "NoButtonTitle", "No", &WatcherOfferWCLocalizable::noButtonTitle),
        fixedTextRow(WatcherOfferWCLocalizable::kTableName, "RecommTypeOne_Title",
            "When you move any application to the Trash from your Mac, several related items still left on your disk.",
            &WatcherOfferWCLocalizable::recommTypeOneTitle),
        { WatcherOfferWCLocalizable::kTableName, "RecommTypeOne_Description",
            "Would you like %@ to offer you a complete uninstall of the removed application?",
            [] { return WatcherOfferWCLocalizable::recommTypeOneDescriptionWithAppName("Brisko"); },
            "Would you like Brisko to offer you a complete uninstall of the removed application?" },
        fixedTextRow(WatcherOfferWCLocalizable::kTableName, "InfoLabelText",
            "* You can change this option later in the Preferences.", &WatcherOfferWCLocalizable::infoLabelText),
        fixedTextRow(
            WatcherOfferWCLocalizable::kTableName, "DefaultAppName", "App", &WatcherOfferWCLocalizable::defaultAppName),
        { WatcherOfferWCLocalizable::kTableName, "RecommTypeTwo_Title",
            "<b>%1$@</b> and %3$ld other app(s) have been moved to Trash.",
            [] { return WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("Notes &amp; More", 3); },
            "<b>Notes &amp; More</b> and 2 other app(s) have been moved to Trash." },
        { WatcherOfferWCLocalizable::kTableName, "RecommTypeTwo_Description",
            "%1$@ has detected <b>%2$@</b> of remain files of %3$ld app(s) on your disk.\nWould you like to uninstall "
            "the applications completely?",
            [] { return WatcherOfferWCLocalizable::recommTypeTwoDescriptionWithAppName("Brisko", "1.2 GB", 3); },
            "Brisko has detected <b>1.2 GB</b> of remain files of 3 app(s) on your disk.\nWould you like to uninstall "
            "the applications completely?" },
        { WatcherOfferWCLocalizable::kTableName, "RecommTypeThree_Title", "You have <b>%@</b> of Remains.",
            [] { return WatcherOfferWCLocalizable::recommTypeThreeTitleWithSize("350 MB"); },
            "You have <b>350 MB</b> of Remains." },
        fixedTextRow(WatcherOfferWCLocalizable::kTableName, "RecommTypeThree_Description",
            "Would you like to review and remove them to cleanup your disk from junk?",
            &WatcherOfferWCLocalizable::recommTypeThreeDescription),
        { WatcherOfferWCLocalizable::kTableName, "SuggestionToAddRunningAppFolderIntoLocations_Title",
            "%@ detected %zd launched from a folder outside the Locations list",
            [] {
                // The count of 2 fills %zd as it is; nothing is subtracted here, unlike in
                // RecommTypeTwo_Title.
                return WatcherOfferWCLocalizable::suggestionToAddRunningAppFolderIntoLocationsTitleWithAppName(
                    "Brisko", 2);
            },
            "Brisko detected 2 launched from a folder outside the Locations list" },
        fixedTextRow(WatcherOfferWCLocalizable::kTableName, "SuggestionToAddRunningAppFolderIntoLocations_Description",
            "Would you like to add this folder to Locations for future analysis?",
            &WatcherOfferWCLocalizable::suggestionToAddRunningAppFolderIntoLocationsDescription),
        fixedTextRow(RichNotificationWCLocalizable::kTableName, "CloseButtonTitle", "Close",
            &RichNotificationWCLocalizable::closeButtonTitle),
        fixedTextRow(RichNotificationWCLocalizable::kTableName, "CompleteUninstallButtonTitle", "Complete Uninstall",
            &RichNotificationWCLocalizable::completeUninstallButtonTitle),
        { RichNotificationWCLocalizable::kTableName, "Title", "%@ - Complete Uninstallation",
            [] { return RichNotificationWCLocalizable::titleWithAppName("Brisko"); },
            "Brisko - Complete Uninstallation" },
        { RichNotificationWCLocalizable::kTableName, "DescriptionOfAlert",
            "<b>%1$@</b> and %3$ld other app(s) have been moved to the Trash. Their service files still take "
            "<b>%4$@</b> on your disk.",
            [] { return RichNotificationWCLocalizable::descriptionWithAppName("Notes &lt;2&gt;", "48 MB", 2, false); },
            "<b>Notes &lt;2&gt;</b> and 2 other app(s) have been moved to the Trash. Their service files still take "
            "<b>48 MB</b> on your disk." },
        fixedTextRow(UserNotificationsLocalizable::kTableName, "AdviceToCleanTitle", "Time to check up installed apps",
            &UserNotificationsLocalizable::adviceToCleanTitle),
        { UserNotificationsLocalizable::kTableName, "AdviceToCleanDescription",
            "Launch %@ to clean up or uninstall unused applications",
            [] { return UserNotificationsLocalizable::adviceToCleanDescriptionWithAppName("Brisko"); },
            "Launch Brisko to clean up or uninstall unused applications" },
        fixedTextRow(UserNotificationsLocalizable::kTableName, "AdviceToCleanCheckButton", "Check",
            &UserNotificationsLocalizable::adviceToCleanCheckButton),
        fixedTextRow(UserNotificationsLocalizable::kTableName, "AdviceToCleanLaterButton", "Later",
            &UserNotificationsLocalizable::adviceToCleanLaterButton),
    };
    return rows;
}

// Runs the registration during static initialisation; the number itself is not read.
[[maybe_unused]] const int registeredRows = registerCatalogueRows(helperOfferRows());

// Walks the registered list itself, so a new row needs no second entry here.
TEST(HelperOfferTextsTest, EveryTextReadsItsOwnKey)
{
    expectEveryRowReadsItsOwnKey(helperOfferRows());
}

// A translation that shows every argument receives the ones its wording can
// choose by: whether there is only one application, and how many others.
TEST(HelperOfferTextsTest, CountedTextsPassTheirChoiceArguments)
{
    // Selects the "de" tables added below, whatever locale an earlier test left as the process
    // default.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle bundle;
    // The entries consist of placeholders only, so the result shows the raw arguments. The title
    // shows the name, a flag that is 1 when there is no second app, and the number of others. The
    // description names its arguments in reverse, which proves that the position number decides,
    // not the order in the text.
    ASSERT_TRUE(bundle.addTable("de", WatcherOfferWCLocalizable::kTableName,
        "\"RecommTypeTwo_Title\" = \"%1$@|%2$d|%3$ld\";\n"
        "\"RecommTypeTwo_Description\" = \"%3$ld|%2$@|%1$@\";\n"));
    // Five arguments: the name, the flag for no other apps, the number of others, the size, and
    // the boolean parameter as 0 or 1.
    ASSERT_TRUE(bundle.addTable(
        "de", RichNotificationWCLocalizable::kTableName, "\"DescriptionOfAlert\" = \"%1$@|%2$d|%3$ld|%4$@|%5$d\";\n"));
    bundle.makeMain();

    // Both strings are computed while the array is filled, so the bundle must already be the main
    // one at that point.
    struct Case {
        QString actual;
        QString expected;
    };
    // The title function takes the total number of apps: 3 gives flag 0 and 2 others, 1 gives flag
    // 1 and 0 others. A total of 0 also sets the flag and yields -1, as the difference is not
    // clamped. The notification's function takes the number of others directly: 0 gives flag 1 and
    // 0, while 2 gives flag 0 and 2. Its last argument turns false into 0 and true into 1.
    const Case cases[] = {
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("App", 0), "App|1|-1" },
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("Notes", 1), "Notes|1|0" },
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("Notes", 2), "Notes|0|1" },
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("Notes", 3), "Notes|0|2" },
        { WatcherOfferWCLocalizable::recommTypeTwoDescriptionWithAppName("Brisko", "3 GB", 4), "4|3 GB|Brisko" },
        { RichNotificationWCLocalizable::descriptionWithAppName("Notes", "5 MB", 0, false), "Notes|1|0|5 MB|0" },
        { RichNotificationWCLocalizable::descriptionWithAppName("Notes", "5 MB", 2, true), "Notes|0|2|5 MB|1" },
    };
    // A failed comparison does not end the loop, and the index tells which case of the array it
    // was.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// The helper program reads the panel's texts from its own bundle, which
// must carry the same table as the main program.
TEST(HelperOfferTextsTest, HelperCarriesTheSameNotificationTable)
{
    // The path inside a bundle is the same for both programs, so one suffix serves both reads.
    // Only the English table is compared.
    const QString table = QStringLiteral("/Contents/Resources/en.lproj/RichNotificationWCLocalizable.strings");
    const QString mainApp = TestSupport::mainAppBundlePath();
    // The helper lies inside the main program's bundle, so the test needs a complete application
    // bundle on disk, not just the test binary.
    const QString helperApp = mainApp + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app");
    // Reads the file directly by its path, so neither the main bundle nor the locale set by other
    // tests plays a part.
    const auto mainTable = Platform::StringsTable::readFile(mainApp + table);
    // Must come before the comparison: two empty tables would be equal, and the test would pass
    // without having compared a single entry.
    ASSERT_FALSE(mainTable.isEmpty());
    // The tables are compared as a whole. A mismatch is reported only as false, without the
    // entries that differ.
    EXPECT_TRUE(Platform::StringsTable::readFile(helperApp + table) == mainTable);
}

} // namespace

} // namespace HelperOfferTextsTestFile
