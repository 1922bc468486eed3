/*
 * Supplies the hints by looking up a key in one table, with the English wording beside each key.
 * One hint takes the formatting call instead of the fixed one, so that its count reaches the
 * catalogue.
 */
#include "Views/Texts/ScanResultsBottomHintLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

// The same helper name recurs in other files, bound to another table there. The unnamed namespace
// keeps the copies apart at link time; two such files joined in one translation unit would define
// it twice.
QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        ScanResultsBottomHintLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        ScanResultsBottomHintLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString ScanResultsBottomHintLocalizable::waitForSelectApplication()
{
    return fixedText("ScanResultsBottomHint_WaitForSelectApplication",
        "Wait for few seconds while Service Files are being searched");
}

QString ScanResultsBottomHintLocalizable::selectApplication()
{
    return fixedText("ScanResultsBottomHint_SelectApplication",
        "Select an application to review its service files and uninstall it");
}

QString ScanResultsBottomHintLocalizable::dragAndDropApplication()
{
    return fixedText(
        "ScanResultsBottomHint_DragAndDropApplication", "Drag & Drop unneeded application to review and uninstall it");
}

QString ScanResultsBottomHintLocalizable::hintsConjunction()
{
    return fixedText("ScanResultsBottomHint_HintsConjunction", "or");
}

QString ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(int64_t countOfApps)
{
    // The cast gives QVariant a type it has a constructor for: int64_t is long on some platforms,
    // and a long would make the choice of constructor ambiguous.
    return formattedText("ScanResultsBottomHint_SearchingServiceFilesAfterDragAndDrop",
        "Searching for Service Files of the selected application(s)", { qint64(countOfApps) });
}
