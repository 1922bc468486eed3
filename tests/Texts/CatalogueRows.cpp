/*
 * Gathers the rows of all test files in one function-local static, so that start-up registration
 * works in any file order.
 */
#include "CatalogueRows.h"

namespace {

std::vector<CatalogueRow>& rowsStore()
{
    static std::vector<CatalogueRow> rows;
    return rows;
}

} // namespace

int registerCatalogueRows(std::vector<CatalogueRow> rows)
{
    auto& store = rowsStore();
    for (auto& row : rows)
        store.push_back(std::move(row));
    return static_cast<int>(store.size());
}

const std::vector<CatalogueRow>& catalogueRows()
{
    return rowsStore();
}
