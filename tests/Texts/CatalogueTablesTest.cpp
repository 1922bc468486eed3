// The English strings tables shipped in the bundles against the catalogues:
// every accessor's key and text stand in its table, the accessor answers the
// same with and without the table, and no key of a table goes unchecked.

#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "Platform/Foundation/StringsTable.h"
#include "TextsTestUtil.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <map>

using TextsTestUtil::TestBundle;

namespace {

// The language folders of the two programs' resources in the source tree.
const QStringList kEnglishFolders { QStringLiteral(BRISKO_SOURCE_DIR "/Resources/en.lproj"),
    QStringLiteral(BRISKO_SOURCE_DIR "/Helper/Resources/en.lproj") };

struct ShippedTable {
    QString path;
    QHash<QString, QString> entries;
    bool complete = false;
};

// Every shipped English table, by name; a table that both programs carry
// appears once per program.
std::multimap<QString, ShippedTable> shippedTables()
{
    std::multimap<QString, ShippedTable> tables;
    for (const QString& folder : kEnglishFolders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({ QStringLiteral("*.strings") }, QDir::Files, QDir::Name)) {
            ShippedTable table;
            table.path = dir.filePath(file);
            table.entries = Platform::StringsTable::readFile(table.path, &table.complete);
            tables.emplace(file.chopped(int(qstrlen(".strings"))), std::move(table));
        }
    }
    return tables;
}

QString describe(const CatalogueRow& row)
{
    return row.table + QStringLiteral(" / ") + row.key;
}

class CatalogueTablesTest : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_tables = shippedTables();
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

TEST_F(CatalogueTablesTest, EveryTextStandsInItsTableAndAnswersTheSameWithAndWithoutIt)
{
    for (const CatalogueRow& row : catalogueRows()) {
        const auto [first, last] = m_tables.equal_range(row.table);
        EXPECT_NE(first, last) << "no shipped table for " << describe(row).toStdString();
        for (auto it = first; it != last; ++it) {
            const ShippedTable& table = it->second;
            EXPECT_TRUE(table.entries.contains(row.key))
                << describe(row).toStdString() << " missing in " << table.path.toStdString();
            if (table.entries.contains(row.key)) {
                EXPECT_EQ(table.entries.value(row.key), row.english) << describe(row).toStdString();
            }
        }
    }

    // The built-in English, without any table.
    TestBundle empty(QStringLiteral("/Applications/Texts Without Tables.app"));
    empty.makeMain();
    for (const CatalogueRow& row : catalogueRows()) {
        EXPECT_EQ(row.accessor(), row.expectedWithoutTable.value_or(row.expected))
            << describe(row).toStdString() << " without a table";
    }

    // The shipped tables, in a bundle of their own (tables are read once per
    // bundle).
    TestBundle withTables(QStringLiteral("/Applications/Texts With Tables.app"));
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
    missing.removeDuplicates();
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "keys without a row:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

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

} // namespace
