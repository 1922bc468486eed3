#pragma once

#include "CatalogueRows.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

// Builds the rows of one strings table for registerCatalogueRows:
//   registerCatalogueRows(TableRows("Table").text(...).formatted(...).take());
class TableRows {
public:
    explicit TableRows(const char* table)
        : m_table(QString::fromUtf8(table))
    {
    }

    // A text without arguments: the accessor answers the English text.
    TableRows& text(const char* key, const char* english, QString (*accessor)())
    {
        m_rows.push_back(
            { m_table, QString::fromUtf8(key), QString::fromUtf8(english), accessor, QString::fromUtf8(english) });
        return *this;
    }

    // A text called with sample arguments, and what it answers with them.
    TableRows& formatted(const char* key, const char* english, std::function<QString()> accessor, const char* expected)
    {
        m_rows.push_back({ m_table, QString::fromUtf8(key), QString::fromUtf8(english), std::move(accessor),
            QString::fromUtf8(expected) });
        return *this;
    }

    // A text only the table holds: without the table the accessor answers
    // `withoutTable`.
    TableRows& tableOnly(
        const char* key, const char* english, std::function<QString()> accessor, const char* withoutTable)
    {
        m_rows.push_back({ m_table, QString::fromUtf8(key), QString::fromUtf8(english), std::move(accessor),
            QString::fromUtf8(english), QString::fromUtf8(withoutTable) });
        return *this;
    }

    // A text only the table holds that the accessor fills in: with the
    // table it answers `expected`, without it `withoutTable`.
    TableRows& tableOnlyFormatted(const char* key, const char* english, std::function<QString()> accessor,
        const char* expected, const char* withoutTable)
    {
        m_rows.push_back({ m_table, QString::fromUtf8(key), QString::fromUtf8(english), std::move(accessor),
            QString::fromUtf8(expected), QString::fromUtf8(withoutTable) });
        return *this;
    }

    std::vector<CatalogueRow> take() { return std::move(m_rows); }

private:
    QString m_table;
    std::vector<CatalogueRow> m_rows;
};
