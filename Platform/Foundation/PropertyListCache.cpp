/*
 * One process-wide FileVersionCache stands behind both calls, and PropertyList::readFile is the
 * loader handed to it.
 */
#include "Platform/Foundation/PropertyListCache.h"

#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Foundation/PropertyList.h"

namespace Platform {

namespace {

// Enough for every bundle of a large Mac.
FileVersionCache<std::optional<QVariant>>& cache()
{
    // Built on the first call; the language makes that safe when several threads arrive at once.
    static FileVersionCache<std::optional<QVariant>> files(8192);
    return files;
}

} // namespace

std::optional<QVariant> PropertyListCache::readFile(const QString& path)
{
    return cache().value(path, S_IFREG, [](const QString& file) { return PropertyList::readFile(file); });
}

void PropertyListCache::clear()
{
    cache().clear();
}

} // namespace Platform
