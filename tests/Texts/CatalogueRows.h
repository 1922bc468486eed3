#pragma once

// One row per text accessor of the interface catalogues: the strings table
// it reads, its key, the English text as the table holds it, and what the
// accessor answers in English for the sample arguments it is called with.
// Every catalogue's test file registers its rows at start-up; the table
// test checks all of them against the shipped tables, and that every key
// of every shipped table has a row.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct CatalogueRow {
    QString table;
    QString key;
    QString english;
    std::function<QString()> accessor;
    QString expected;
    // What the accessor answers without a table, for the few texts that
    // only the table holds (none: `expected`).
    std::optional<QString> expectedWithoutTable = std::nullopt;
};

// Returns a value so that a file can register at namespace scope:
//   const int registered = registerCatalogueRows({ ... });
int registerCatalogueRows(std::vector<CatalogueRow> rows);
const std::vector<CatalogueRow>& catalogueRows();
