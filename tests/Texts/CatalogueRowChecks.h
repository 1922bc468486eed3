#pragma once

#include "CatalogueRows.h"
#include "TextsTestUtil.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

#include <vector>

// The row of a text without arguments: its accessor answers the English
// text itself.
inline CatalogueRow fixedTextRow(const QString& table, const char* key, const char* english, QString (*accessor)())
{
    return { table, QString::fromUtf8(key), QString::fromUtf8(english), accessor, QString::fromUtf8(english) };
}

// A translation that names its own table and key; a web address without
// placeholders, so that every kind of accessor answers it unchanged.
inline QString ownKeyMarker(const CatalogueRow& row)
{
    return QStringLiteral("https://marker.example/") + row.table + QLatin1Char('/') + row.key;
}

// Every accessor of the rows answers the translation of its own key in its
// own table: a key or table mistyped in an accessor shows here, where its
// English fallback would hide it.
inline void expectEveryRowReadsItsOwnKey(const std::vector<CatalogueRow>& rows)
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    QHash<QString, QByteArray> tables;
    for (const CatalogueRow& row : rows)
        tables[row.table] += "\"" + row.key.toUtf8() + "\" = \"" + ownKeyMarker(row).toUtf8() + "\";\n";
    TextsTestUtil::TestBundle bundle(QStringLiteral("/Applications/Own Keys.app"));
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        ASSERT_TRUE(bundle.addTable(QStringLiteral("de"), it.key(), it.value())) << it.key().toStdString();
    bundle.makeMain();
    for (const CatalogueRow& row : rows)
        EXPECT_EQ(row.accessor(), ownKeyMarker(row)) << row.table.toStdString() << " " << row.key.toStdString();
}
