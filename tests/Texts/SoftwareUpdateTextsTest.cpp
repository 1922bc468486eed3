/*
 * Registers the texts of the update messages: a newer version, no newer version, a failed check
 * and no address to ask. There are no tests in the file itself; the rows are handed over during
 * static initialisation, each with the accessor to call and the answer expected from it.
 */
#include <gtest/gtest.h>

#include "TableRows.h"
#include "Views/Texts/SoftwareUpdateLocalizable.h"

namespace SoftwareUpdateTextsTestFile {

namespace {

// Numbered placeholders let a translation reorder the arguments, so the samples are all different:
// %1$@ is the name, %2$@ the new version 7.3 (130) and %3$@ the installed 7.2 (123). Swapped
// versions would therefore change the expected text. In the up-to-date message %2$@ is the version
// passed second, here 7.2 (123).
[[maybe_unused]] const int softwareUpdateLocalizableRows = registerCatalogueRows(
    TableRows("SoftwareUpdateLocalizable")
        .formatted(
            "NewerVersion_Title", "A new version of %@ is available!",
            [] { return SoftwareUpdateLocalizable::newerVersionTitle("Pixel Forge"); },
            "A new version of Pixel Forge is available!")
        .formatted(
            "NewerVersion_Message",
            "%1$@ %2$@ is now available\u2014you have %3$@. The download page tells how to install it.",
            [] { return SoftwareUpdateLocalizable::newerVersionMessage("Pixel Forge", "7.3 (130)", "7.2 (123)"); },
            "Pixel Forge 7.3 (130) is now available\u2014you have 7.2 (123). The download page tells how to install "
            "it.")
        .text("Button_Download_Title", "Open Download Page", SoftwareUpdateLocalizable::downloadButtonTitle)
        .text("Button_Later_Title", "Later", SoftwareUpdateLocalizable::laterButtonTitle)
        .text("UpToDate_Title", "You\u2019re up to date!", SoftwareUpdateLocalizable::upToDateTitle)
        .formatted(
            "UpToDate_Message", "%1$@ %2$@ is the newest version available.",
            [] { return SoftwareUpdateLocalizable::upToDateMessage("Pixel Forge", "7.2 (123)"); },
            "Pixel Forge 7.2 (123) is the newest version available.")
        .text("CantCheck_Title", "Can\u2019t check for updates", SoftwareUpdateLocalizable::cantCheckTitle)
        .text("CantCheck_Message",
            "The update information could not be read or is not signed by the maker. Please check Internet "
            "connection and try again later.",
            SoftwareUpdateLocalizable::cantCheckMessage)
        .formatted(
            "NoAddress_Message", "No update address is set for %@, so it asks no web site for a newer version.",
            [] { return SoftwareUpdateLocalizable::noAddressMessage("Pixel Forge"); },
            "No update address is set for Pixel Forge, so it asks no web site for a newer version.")
        .text("Button_OK_Title", "OK", SoftwareUpdateLocalizable::okButtonTitle)
        .take());

} // namespace

} // namespace SoftwareUpdateTextsTestFile
