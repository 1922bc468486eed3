/*
 * Supplies the two progress lines of the scan as fixed lookups in one table.
 */
#include "Views/Texts/ScanningStateLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        ScanningStateLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

QString ScanningStateLocalizable::scanningDirectoryDescriptionForScanningApplications()
{
    // The ellipsis is the single character U+2026, not three dots. Latin-1 lacks it, which is why
    // fixedText decodes the English text as UTF-8.
    return fixedText("ScanningDirectoryDescriptionForScanning_Applications", "Scanning applications\u2026");
}

QString ScanningStateLocalizable::scanningDirectoryDescriptionForScanningServiceFiles()
{
    return fixedText("ScanningDirectoryDescriptionForScanning_ServiceFiles", "Scanning Service Files\u2026");
}
