/*
 * Supplies the titles, messages and buttons for the dialogs about new application data, in two
 * sets: the result of a requested update, and the notice after a silent one. None of the wordings
 * takes a value, so a single helper for fixed texts serves all methods.
 */
#include "Views/Texts/KnowledgeBaseUpdateDialogLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    // The wordings contain curly quotes written as escapes, which fromUtf8 decodes correctly; the
    // ASCII keys need no more than fromLatin1.
    return CatalogueText::text(
        KnowledgeBaseUpdateDialogLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

QString KnowledgeBaseUpdateDialogLocalizable::upToDateTitle()
{
    return fixedText("DialogUpToDateTitle", "Applications Data is up to date");
}

QString KnowledgeBaseUpdateDialogLocalizable::upToDateMessage()
{
    return fixedText("DialogUpToDateMessage", "You have the newest version of Applications Data already.");
}

QString KnowledgeBaseUpdateDialogLocalizable::updatedTitle()
{
    return fixedText("DialogUpdatedTitle", "Applications Data was successfully updated");
}

QString KnowledgeBaseUpdateDialogLocalizable::updatedMessage()
{
    // Quotes the button by its title, so this text and rescanButtonTitle() have to change
    // together, in translations too.
    return fixedText("DialogUpdatedMessage", "Press the \u201CRescan\u201D button to find applications service files.");
}

QString KnowledgeBaseUpdateDialogLocalizable::cantUpdateTitle()
{
    return fixedText("DialogCantUpdateTitle", "Can\u2019t update Applications Data");
}

QString KnowledgeBaseUpdateDialogLocalizable::cantUpdateMessage()
{
    return fixedText("DialogCantUpdateMessage", "Please check Internet connection.");
}

QString KnowledgeBaseUpdateDialogLocalizable::okButtonTitle()
{
    return fixedText("ButtonOk", "OK");
}

QString KnowledgeBaseUpdateDialogLocalizable::cancelButtonTitle()
{
    return fixedText("ButtonCancel", "Cancel");
}

QString KnowledgeBaseUpdateDialogLocalizable::rescanButtonTitle()
{
    return fixedText("ButtonRescan", "Rescan");
}

QString KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertTitle()
{
    return fixedText("SilentUpdateAlert_Title", "Several new service files detected on your System");
}

QString KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertMessage()
{
    return fixedText("SilentUpdateAlert_Message", "Please rescan applications to apply changes.");
}

QString KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertDefaultButtonTitle()
{
    // Reads the same as rescanButtonTitle() but has its own key, so changing one leaves the other
    // as it was.
    return fixedText("SilentUpdateAlert_Button_Default", "Rescan");
}

QString KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertAlernateButtonTitle()
{
    return fixedText("SilentUpdateAlert_Button_Alternate", "Later");
}
