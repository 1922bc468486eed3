/*
 * Forwards catalogue lookups to the platform's string tables and, for texts with arguments, passes
 * the format found there to the formatter. The methods keep no state, and plainFormat and
 * entryForBuiltKey both build on text.
 */
#include "Views/Texts/CatalogueText.h"

#include "Platform/Foundation/LocalizedStrings.h"
#include "Platform/Foundation/StringFormatter.h"

QString CatalogueText::text(const QString& table, const QString& key, const QString& english)
{
    return Platform::LocalizedStrings::localizedStringForKey(key, english, table);
}

QString CatalogueText::localizedFormat(
    const QString& table, const QString& key, const QString& english, const QVariantList& arguments)
{
    // The arguments are needed twice: here so that a count can select a plural format, then below
    // to fill it in.
    const QString format = Platform::LocalizedStrings::localizedFormatForKey(key, english, table, arguments);
    return Platform::StringFormatter::localizedFormat(format, arguments);
}

QString CatalogueText::plainFormat(
    const QString& table, const QString& key, const QString& english, const QVariantList& arguments)
{
    return Platform::StringFormatter::format(text(table, key, english), arguments);
}

QString CatalogueText::entryForBuiltKey(const QString& table, const QString& key)
{
    const QString result = text(table, key, kMissingEntryMarker);
    return result == kMissingEntryMarker ? QString() : result;
}
