/*
 * Supplies the summary's labels as lookups in one table, all of them fixed texts without inserted
 * values.
 */
#include "Views/Texts/ScanResultsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    // The table name is added here, so a method passes only its key and English text. A key has to
    // match its entry in the table letter by letter.
    return CatalogueText::text(
        ScanResultsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

QString ScanResultsLocalizable::title()
{
    return fixedText("ScanResults_Title", "Overall Information");
}

QString ScanResultsLocalizable::applicationsUnused()
{
    return fixedText("ScanResults_ApplicationsUnused", "Unused");
}

QString ScanResultsLocalizable::extensionsStartupItems()
{
    return fixedText("ScanResults_ExtensionsStartupItems", "Startup items");
}

QString ScanResultsLocalizable::remainsTotalFiles()
{
    return fixedText("ScanResults_RemainsTotalFiles", "Total files");
}
