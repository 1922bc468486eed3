/*
 * Answers a text key from the strings and plural tables of one language folder after another, and
 * falls back to the caller's default value. Both lookups take the same path:
 * preferredLocalizations() orders the folders, tableBasePath() forms the file stem, and TableCache
 * reads the two files behind it or hands back what it read before. The language order is worked
 * out anew for each lookup, so a changed default locale counts from the next call, while the
 * cached tables stay as first read.
 */
#include "Platform/Foundation/LocalizedStrings.h"

#include "Platform/Foundation/PluralDictionary.h"
#include "Platform/Foundation/StringsTable.h"

#include <QHash>
#include <QLocale>
#include <QMutex>

#include <memory>

namespace Platform {

namespace {

// Filled by one thread and then shared only as const, which is why lookups can read it without the
// cache's lock.
struct LoadedTable {
    QHash<QString, QString> strings;
    PluralDictionary plurals;
};

// Tables by "<resources>/<lang>.lproj/<Table>"; absent files are kept as
// empty tables so that they are not looked for again.
class TableCache {
public:
    std::shared_ptr<const LoadedTable> table(const QString& basePath)
    {
        {
            QMutexLocker lock(&m_mutex);
            const auto it = m_tables.constFind(basePath);
            if (it != m_tables.cend())
                return it.value();
        }
        // Read outside the lock; a race only reads the same files twice.
        auto loaded = std::make_shared<LoadedTable>();
        loaded->strings = StringsTable::readFile(basePath + QStringLiteral(".strings"));
        loaded->plurals = PluralDictionary::readFile(basePath + QStringLiteral(".stringsdict"));
        QMutexLocker lock(&m_mutex);
        // If another thread stored the same table meanwhile, this replaces it; callers holding the
        // earlier one keep it alive through their shared_ptr. The returned pointer is copied
        // before the lock is released.
        return *m_tables.insert(basePath, std::move(loaded));
    }

    static TableCache& shared()
    {
        static TableCache cache;
        return cache;
    }

private:
    QMutex m_mutex;
    QHash<QString, std::shared_ptr<const LoadedTable>> m_tables;
};

// A table name is a file name inside the language folder, never a path.
bool isUsableTableName(const QString& table)
{
    // The name becomes part of a file path, so a slash could lead out of the .lproj folder. The
    // lookups answer a refused name with the default value, before they touch the cache.
    return !table.isEmpty() && !table.contains(QLatin1Char('/')) && table != QLatin1String(".")
        && table != QLatin1String("..");
}

QString tableBasePath(const QString& resources, const QString& language, const QString& table)
{
    return resources + QLatin1Char('/') + language + QStringLiteral(".lproj/") + table;
}

void appendUnique(QStringList& list, const QString& value)
{
    if (!value.isEmpty() && !list.contains(value))
        list << value;
}

} // namespace

QStringList LocalizedStrings::preferredLocalizations()
{
    // For "de-Latn-AT", "de-AT", "fr-FR" the result is de-Latn-AT, de_Latn_AT, de-AT, de_AT,
    // de-Latn, de_Latn, de, fr-FR, fr_FR, fr, en, Base.
    QStringList result;
    QStringList shortened;
    QString currentLanguage;
    // Consecutive preferred languages of one language ("de-Latn-AT", "de-AT")
    // are all tried as written before any of them is tried without its region
    // or script ("de"), and that before the next language.
    auto flushShortened = [&result, &shortened] {
        for (const QString& form : shortened)
            appendUnique(result, form);
        shortened.clear();
    };
    for (const QString& language : QLocale().uiLanguages()) {
        // "C" names no language; if it is the only entry, just "en" and "Base" are searched.
        if (language == QLatin1String("C") || language.contains(QLatin1Char('/')))
            continue;
        QStringList parts = language.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        // Only neighbours form a group: with "de-AT", "fr", "de-DE" the plain "de" comes before
        // "fr" and "de-DE" after it.
        if (parts.first() != currentLanguage) {
            flushShortened();
            currentLanguage = parts.first();
        }
        appendUnique(result, parts.join(QLatin1Char('-')));
        // Folders may be spelled with either separator. For a language of one part both forms are
        // equal and the second is dropped.
        appendUnique(result, parts.join(QLatin1Char('_')));
        while (parts.size() > 1) {
            parts.removeLast();
            shortened << parts.join(QLatin1Char('-')) << parts.join(QLatin1Char('_'));
        }
    }
    // The last group has no following language to flush it, and its short forms must still precede
    // "en".
    flushShortened();
    appendUnique(result, QStringLiteral("en"));
    appendUnique(result, QStringLiteral("Base"));
    return result;
}

QString LocalizedStrings::localizedStringForKey(
    const Bundle& bundle, const QString& key, const QString& defaultValue, const QString& table)
{
    if (!isUsableTableName(table))
        return defaultValue;
    const QString resources = bundle.resourcePath();
    for (const QString& language : preferredLocalizations()) {
        const auto loaded = TableCache::shared().table(tableBasePath(resources, language, table));
        const auto it = loaded->strings.constFind(key);
        // The test is for presence, not content, so an entry with an empty text is an answer too
        // and ends the search.
        if (it != loaded->strings.cend())
            return it.value();
    }
    return defaultValue;
}

QString LocalizedStrings::localizedStringForKey(const QString& key, const QString& defaultValue, const QString& table)
{
    return localizedStringForKey(*Bundle::mainBundle(), key, defaultValue, table);
}

QString LocalizedStrings::localizedFormatForKey(const Bundle& bundle, const QString& key, const QString& defaultValue,
    const QString& table, const QVariantList& arguments)
{
    if (!isUsableTableName(table))
        return defaultValue;
    const QString resources = bundle.resourcePath();
    for (const QString& language : preferredLocalizations()) {
        const auto loaded = TableCache::shared().table(tableBasePath(resources, language, table));
        // Both tables of a language are asked before the next language: a key found in de.lproj's
        // strings and only in en.lproj's plurals gives the German text, and the arguments go
        // unused.
        if (loaded->plurals.contains(key))
            return loaded->plurals.resolvedFormat(key, arguments);
        const auto it = loaded->strings.constFind(key);
        if (it != loaded->strings.cend())
            return it.value();
    }
    return defaultValue;
}

QString LocalizedStrings::localizedFormatForKey(
    const QString& key, const QString& defaultValue, const QString& table, const QVariantList& arguments)
{
    return localizedFormatForKey(*Bundle::mainBundle(), key, defaultValue, table, arguments);
}

} // namespace Platform
