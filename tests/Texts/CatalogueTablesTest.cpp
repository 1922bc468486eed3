// The English strings tables shipped in the bundles against the catalogues:
// every accessor's key and text stand in its table, the accessor answers the
// same with and without the table, and no key of a table goes unchecked.

#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "Platform/Foundation/PluralDictionary.h"
#include "Platform/Foundation/StringsTable.h"
#include "Views/Texts/AppDependenciesLocalizable.h"
#include "Views/Texts/BottomBarLocalizable.h"
#include "Views/Texts/ExtensionsLocalizable.h"
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"
#include "Views/Texts/RichNotificationWCLocalizable.h"
#include "Views/Texts/SelectedFilesLocalizable.h"
#include "Views/Texts/WatcherOfferWCLocalizable.h"
#include "TextsTestUtil.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <map>

namespace CatalogueTablesTestFile {

using TextsTestUtil::TestBundle;

namespace {

// The language folders of the two programs' resources in the source tree.
const QStringList kEnglishFolders { QStringLiteral(BRISKO_SOURCE_DIR "/Resources/en.lproj"),
    QStringLiteral(BRISKO_SOURCE_DIR "/Helper/Resources/en.lproj") };

// One strings file as read from the source tree. The path serves both to name the file in failures
// and to find the plural dictionary beside it.
struct ShippedTable {
    QString path;
    QHash<QString, QString> entries;
    // Set by the reader; the first test below expects it to be true for each shipped file.
    bool complete = false;
};

// Every shipped English table, by name; a table that both programs carry
// appears once per program.
std::multimap<QString, ShippedTable> shippedTables()
{
    // A multimap, because two programs may ship a table of the same name and both copies must be
    // checked. Equal names keep their order of insertion, so the copy from the first folder comes
    // first.
    std::multimap<QString, ShippedTable> tables;
    for (const QString& folder : kEnglishFolders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({ QStringLiteral("*.strings") }, QDir::Files, QDir::Name)) {
            ShippedTable table;
            table.path = dir.filePath(file);
            table.entries = Platform::StringsTable::readFile(table.path, &table.complete);
            // The name is the file name less its eight-character ending:
            // "BottomBarLocalizable.strings" is stored under "BottomBarLocalizable", which is what
            // a row's table field must equal.
            tables.emplace(file.chopped(int(qstrlen(".strings"))), std::move(table));
        }
    }
    return tables;
}

QString describe(const CatalogueRow& row)
{
    return row.table + QStringLiteral(" / ") + row.key;
}

// Reads the shipped tables anew for each test, so that no test depends on what another one left
// behind.
class CatalogueTablesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is shared by the whole process, and other tests set it to German.
        // English must be set again here, both to pick the "en" tables and to get counts such as
        // "1,234".
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_tables = shippedTables();
        // The tests loop over tables and rows, and a loop over nothing would pass; empty input
        // therefore stops the test here.
        ASSERT_FALSE(m_tables.empty());
        ASSERT_FALSE(catalogueRows().empty());
    }

    std::multimap<QString, ShippedTable> m_tables;
};

TEST_F(CatalogueTablesTest, ShippedTablesReadWithoutAFault)
{
    for (const auto& [name, table] : m_tables) {
        EXPECT_TRUE(table.complete) << table.path.toStdString();
        EXPECT_FALSE(table.entries.isEmpty()) << table.path.toStdString();
    }
}

// Compares each row three ways: its English text with the shipped file, its accessor with no table
// present, and its accessor with the shipped tables in place. Together they keep the built-in
// English and the tables from drifting apart.
TEST_F(CatalogueTablesTest, EveryTextStandsInItsTableAndAnswersTheSameWithAndWithoutIt)
{
    for (const CatalogueRow& row : catalogueRows()) {
        // The range holds each program's copy of the table, and each copy must have the key. With
        // no copy the range is empty: the expectation fails and the loop is skipped.
        const auto [first, last] = m_tables.equal_range(row.table);
        EXPECT_NE(first, last) << "no shipped table for " << describe(row).toStdString();
        for (auto it = first; it != last; ++it) {
            const ShippedTable& table = it->second;
            EXPECT_TRUE(table.entries.contains(row.key))
                << describe(row).toStdString() << " missing in " << table.path.toStdString();
            // For a missing key value() would give an empty string, and the comparison would
            // report the same fault a second time.
            if (table.entries.contains(row.key)) {
                EXPECT_EQ(table.entries.value(row.key), row.english) << describe(row).toStdString();
            }
        }
    }

    // The built-in English, without any table.
    TestBundle empty(QStringLiteral("/Applications/Texts Without Tables.app"));
    empty.makeMain();
    for (const CatalogueRow& row : catalogueRows()) {
        // A text that only the table holds can't answer its English here, so its row states
        // separately what to expect.
        EXPECT_EQ(row.accessor(), row.expectedWithoutTable.value_or(row.expected))
            << describe(row).toStdString() << " without a table";
    }

    // The shipped tables, in a bundle of their own (tables are read once per
    // bundle).
    TestBundle withTables(QStringLiteral("/Applications/Texts With Tables.app"));
    // Copies the files byte for byte rather than writing out the parsed entries, so the accessors
    // read what is shipped. Only the strings files go in; the plural dictionaries are left to
    // ShippedPluralsTest.
    for (const auto& [name, table] : m_tables) {
        QFile file(table.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << table.path.toStdString();
        ASSERT_TRUE(withTables.addTable(QStringLiteral("en"), name, file.readAll()));
    }
    withTables.makeMain();
    for (const CatalogueRow& row : catalogueRows())
        EXPECT_EQ(row.accessor(), row.expected) << describe(row).toStdString() << " with the shipped table";
}

TEST_F(CatalogueTablesTest, EveryKeyOfEveryShippedTableHasARow)
{
    // Table and key are joined with a line break so that different pairs stay apart: without it,
    // table "AB" with key "C" would equal table "A" with key "BC".
    QSet<QString> covered;
    for (const CatalogueRow& row : catalogueRows())
        covered.insert(row.table + QLatin1Char('\n') + row.key);
    QStringList missing;
    for (const auto& [name, table] : m_tables) {
        for (auto it = table.entries.cbegin(); it != table.entries.cend(); ++it) {
            if (!covered.contains(name + QLatin1Char('\n') + it.key()))
                missing << name + QStringLiteral(" / ") + it.key();
        }
    }
    // A key lacking in both programs' copies of a table is found twice but listed once. Sorting
    // gives a steady report, since a hash has no fixed order.
    missing.removeDuplicates();
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "keys without a row:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

// A key may have several rows, for instance with different sample arguments, but they must state
// the same English. The first row seen sets the text, and later ones are compared with it.
TEST_F(CatalogueTablesTest, RowsOfOneTableAgreeOnTheTextOfAKey)
{
    QHash<QString, QString> textByKey;
    QStringList conflicts;
    for (const CatalogueRow& row : catalogueRows()) {
        const QString key = row.table + QStringLiteral(" / ") + row.key;
        const auto found = textByKey.constFind(key);
        if (found == textByKey.cend())
            textByKey.insert(key, row.english);
        else if (*found != row.english)
            conflicts << key;
    }
    EXPECT_TRUE(conflicts.isEmpty()) << conflicts.join(QLatin1Char('\n')).toStdString();
}

// The shipped plural dictionaries, beside the shipped tables.
class ShippedPluralsTest : public CatalogueTablesTest {
protected:
    void SetUp() override
    {
        // Must run first: it sets the locale and fills m_tables, which the loop below walks.
        CatalogueTablesTest::SetUp();
        for (const auto& [name, table] : m_tables) {
            QFile strings(table.path);
            ASSERT_TRUE(strings.open(QIODevice::ReadOnly));
            ASSERT_TRUE(m_bundle.addTable(QStringLiteral("en"), name, strings.readAll()));
            // Swaps the ending, so "X.strings" leads to "X.stringsdict" in the same folder.
            const QString pluralsPath = table.path.chopped(int(qstrlen(".strings"))) + QStringLiteral(".stringsdict");
            QFile plurals(pluralsPath);
            // Many texts need no plural forms, so a table without a dictionary is fine; its
            // strings are already in the bundle.
            if (!plurals.exists())
                continue;
            ASSERT_TRUE(plurals.open(QIODevice::ReadOnly));
            const QByteArray data = plurals.readAll();
            // Data that can't be read as plural rules would leave the accessors on their plain
            // texts, so it is stopped here with the file's path.
            ASSERT_FALSE(Platform::PluralDictionary::fromData(data).isEmpty()) << pluralsPath.toStdString();
            m_plurals.insert(name, data);
            ASSERT_TRUE(TextsTestUtil::writeFile(m_bundle.path() + QStringLiteral("/Contents/Resources/en.lproj/")
                    + name + QStringLiteral(".stringsdict"),
                data));
        }
        // Left to the end, when the tables and dictionaries are all in place.
        m_bundle.makeMain();
    }

    // A member rather than a local of SetUp, so that the bundle outlives SetUp and serves the test
    // body.
    TestBundle m_bundle { QStringLiteral("/Applications/Texts With Plurals.app") };
    // Raw dictionary data by table name. Inserting a name again replaces the earlier data.
    QHash<QString, QByteArray> m_plurals;
};

// Every entry of a dictionary belongs to a text of its table, and that text
// no longer shows "(s)" or a variable, whatever it is given.
TEST_F(ShippedPluralsTest, EveryPluralEntryBelongsToACountedText)
{
    // Without a single dictionary the loops below would check nothing and pass.
    ASSERT_FALSE(m_plurals.isEmpty());
    QSet<QString> withPlurals;
    for (auto it = m_plurals.cbegin(); it != m_plurals.cend(); ++it) {
        const auto entries = Platform::PropertyList::fromData(it.value());
        // The keys at the root of a dictionary are the keys of the strings table it extends.
        ASSERT_TRUE(entries && entries->typeId() == QMetaType::QVariantMap) << it.key().toStdString();
        const auto [first, last] = m_tables.equal_range(it.key());
        ASSERT_NE(first, last);
        for (const QString& key : entries->toMap().keys()) {
            EXPECT_TRUE(first->second.entries.contains(key)) << it.key().toStdString() << " / " << key.toStdString();
            withPlurals.insert(it.key() + QLatin1Char('\n') + key);
        }
    }
    // Counts the rows whose key has a plural entry, for the comparison after the loop.
    int counted = 0;
    for (const CatalogueRow& row : catalogueRows()) {
        if (!withPlurals.contains(row.table + QLatin1Char('\n') + row.key))
            continue;
        ++counted;
        const QString text = row.accessor();
        // "(s)" would mean that the plain text was answered instead of a plural form, and "#@"
        // that a variable of the dictionary was left unfilled.
        EXPECT_FALSE(text.contains(QStringLiteral("(s)")) || text.contains(QStringLiteral("#@")))
            << describe(row).toStdString() << ": " << text.toStdString();
    }
    // With five plural entries and rows for four of them, this compares 4 with 5 and fails. A
    // second row for one of these keys would raise the count too, so each needs a single row.
    EXPECT_EQ(counted, withPlurals.size()) << "every plural entry is read by a catalogue row";
}

TEST_F(ShippedPluralsTest, CountsReadAsEnglish)
{
    using Selected = SelectedFilesLocalizable;
    // The accessors run while this array is built, after SetUp has made the bundle with the
    // dictionaries the main one. Most texts are tried with 1 and with a larger number, since
    // English changes form between them. Mind what a count means: recommTypeTwoTitleWithAppName
    // includes the named application, so 4 reads "3 other apps", while descriptionWithAppName
    // counts only the others, so 2 reads "2 other apps". In the uninstalling title a part with no
    // items drops out: 0, 1, 0, 3 leaves only the Cleanup part.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        { BottomBarLocalizable::filesSelectedCount(0), "0 files" },
        { BottomBarLocalizable::filesSelectedCount(1), "1 file" },
        { BottomBarLocalizable::applicationsSelectedCount(1234), "1,234 applications" },
        { BottomBarLocalizable::applicationsSelectedCount(1), "1 application" },
        { AppDependenciesLocalizable::groupItemsSummaryForFilesCount(1, 2), "1 file and 2 folders" },
        { AppDependenciesLocalizable::groupItemsSummaryForFilesCount(12, 1), "12 files and 1 folder" },
        { ExtensionsLocalizable::groupItemsCount(1), "1 item" },
        { ExtensionsLocalizable::groupItemsCount(3, 1), "3 items / 1 enabled" },
        { ExtensionsLocalizable::groupCellSelectedItemsBadgeTooltipForItemsCount(1, "2 MB"),
            "1 item of 2 MB selected for removal" },
        { ExtensionsLocalizable::groupCellNewestItemsBadgeTooltipForItemsCount(7), "7 new items" },
        { RemoveProcessAlertsLocalizable::closeAlertTitleForCountOfApps(1),
            "1 application needs to be closed before removal" },
        { RemoveProcessAlertsLocalizable::closeAlertTitleForCountOfApps(2),
            "2 applications need to be closed before removal" },
        { Selected::dialogTitleWithAppsCountForUninstalling(1, 0, 0, 0, {}, {}), "<b>1 Application</b> Uninstalling" },
        { Selected::dialogTitleWithAppsCountForUninstalling(2, 1, 0, 0, {}, {}),
            "<b>2 Applications</b> Uninstalling, <b>1 Application</b> Cleanup" },
        { Selected::dialogTitleWithAppsCountForUninstalling(0, 1, 0, 3, {}, {}),
            "<b>1 Application and 3 Remains</b> Cleanup" },
        { Selected::dialogTitleForRemoveFromNotificationState(1, Selected::successfullyRemoved),
            "<b>1 item</b> was successfully removed" },
        { Selected::dialogTitleForRemoveFromNotificationState(4, Selected::successfullyRemoved),
            "<b>4 items</b> were successfully removed" },
        { Selected::appsSubItemsToRemoveWithCount(1), "1 item" },
        // The title names the others only when there are any (its second
        // argument says so); the description counts the applications.
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("Notes", 1),
            "<b>Notes</b> has been moved to Trash." },
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("App", 0), "<b>App</b> has been moved to Trash." },
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("Notes", 2),
            "<b>Notes</b> and 1 other app have been moved to Trash." },
        { WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName("Notes", 4),
            "<b>Notes</b> and 3 other apps have been moved to Trash." },
        { WatcherOfferWCLocalizable::recommTypeTwoDescriptionWithAppName("Brisko", "1 GB", 1),
            "Brisko has detected <b>1 GB</b> of remain files of 1 app on your disk.\nWould you like to uninstall the "
            "application completely?" },
        { WatcherOfferWCLocalizable::recommTypeTwoDescriptionWithAppName("Brisko", "1 GB", 2),
            "Brisko has detected <b>1 GB</b> of remain files of 2 apps on your disk.\nWould you like to uninstall the "
            "applications completely?" },
        // The helper's description: the others only when there are any, and
        // "at least" until every size is known.
        { RichNotificationWCLocalizable::descriptionWithAppName("Notes", "48 MB", 0, false),
            "<b>Notes</b> has been moved to the Trash. Its service files still take at least <b>48 MB</b> on your "
            "disk." },
        { RichNotificationWCLocalizable::descriptionWithAppName("Notes", "48 MB", 1, true),
            "<b>Notes</b> and 1 other app have been moved to the Trash. Their service files still take <b>48 MB</b> on "
            "your disk." },
        { RichNotificationWCLocalizable::descriptionWithAppName("Notes", "48 MB", 2, false),
            "<b>Notes</b> and 2 other apps have been moved to the Trash. Their service files still take at least "
            "<b>48 MB</b> on your disk." },
    };
    // EXPECT rather than ASSERT, so one wrong form doesn't hide the cases after it.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

} // namespace

} // namespace CatalogueTablesTestFile
