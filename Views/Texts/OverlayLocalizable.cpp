/*
 * Supplies the words of the tour slides. Each method but one passes a literal key and its English
 * wording to fixedText, which adds this class's table name and returns what CatalogueText gives.
 * The scan-results title comes from ScanResultsLocalizable instead. Nothing is stored here, so
 * each call asks again.
 */
#include "Views/Texts/OverlayLocalizable.h"

#include "Views/Texts/ScanResultsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

// The unnamed namespace keeps this helper private to the file, so other text files can use the
// same name for a helper bound to their own table.
QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(OverlayLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

// The key has a single p, unlike the method name; respelling it here alone would ask the table for
// a different entry.
QString OverlayLocalizable::applicationsTabTitle()
{
    return fixedText("AplicationsTab_Title", "Applications");
}

QString OverlayLocalizable::applicationsTabDescription()
{
    return fixedText("AplicationsTab_Description", "Preview your applications and hidden service files");
}

QString OverlayLocalizable::extensionsTabTitle()
{
    return fixedText("ExtensionsTab_Title", "Extensions & Startup Programs");
}

QString OverlayLocalizable::extensionsTabDescription()
{
    return fixedText("ExtensionsTab_Description", "Preview system extension\nDisable unneeded Startup programs");
}

QString OverlayLocalizable::remainsTabTitle()
{
    return fixedText("RemainsTab_Title", "Remains");
}

// This key has no number although the method ends in 1; only the second description's key carries
// one.
QString OverlayLocalizable::remainsTabDescription1()
{
    return fixedText("RemainsTab_Description", "Preview and manage Remains");
}

QString OverlayLocalizable::remainsTabDescription2()
{
    return fixedText("RemainsTab_Description2",
        "Remains are unnecessary service files left on your disk\nwhen you remove apps manually by just dragging them "
        "to the Trash.");
}

QString OverlayLocalizable::applicationsListControllsFilterApplications()
{
    return fixedText("ApplicationsListControlls_FilterApplications", "Filter Applications");
}

QString OverlayLocalizable::applicationsListControllsSortApplications()
{
    return fixedText("ApplicationsListControlls_SortApplications", "Sort Applications");
}

QString OverlayLocalizable::applicationsListControllsSearchApplications()
{
    return fixedText("ApplicationsListControlls_SearchApplications", "Search Applications by Name");
}

QString OverlayLocalizable::selectApplicationTitle()
{
    return fixedText("SelectApplication_Title", "Select an Application to\npreview its Service Files");
}

QString OverlayLocalizable::appSearchResultRemoveFiles()
{
    return fixedText("AppSearchResult_RemoveFiles", "Click the button to remove selected files");
}

QString OverlayLocalizable::appSearchResultSelectUnneeded()
{
    return fixedText("AppSearchResult_SelectUnneeded", "Select unneeded Service Files for app Cleanup");
}

QString OverlayLocalizable::appSearchResultServiceFilesListTitle()
{
    return fixedText("AppSearchResult_ServiceFilesListTitle", "Service Files of selected Application");
}

QString OverlayLocalizable::previewSummary()
{
    return fixedText("PreviewSummary", "Preview the summary of\nApplications, Extensions, Remains");
}

QString OverlayLocalizable::scanResultsTitle()
{
    return ScanResultsLocalizable::title();
}

// The wording has b tags around the shortcut, so it must be shown as rich text or have the tags
// resolved first.
QString OverlayLocalizable::cmdShortcut()
{
    return fixedText("CmdShortcut", "Use <b>CMD+/</b> shortcut to view the panel");
}
