/*
 * Provides a tool tip and the title and message pairs shown when a link, a folder or a mail cannot
 * be opened. The methods call CatalogueText directly, without helpers, and as class members they
 * can use kTableName unqualified. Messages that name an address or a path go through
 * localizedFormat, the others through text.
 */
#include "Views/Texts/GeneralStringsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

QString GeneralStringsLocalizable::revealInFinderButtonToolTip()
{
    return CatalogueText::text(
        kTableName, QStringLiteral("RevealInFinderButton_ToolTip"), QStringLiteral("Reveal in Finder"));
}

QString GeneralStringsLocalizable::linkNotOpenedTitle()
{
    return CatalogueText::text(
        kTableName, QStringLiteral("OpenFailure_LinkTitle"), QStringLiteral("Can’t open the page"));
}

QString GeneralStringsLocalizable::linkNotOpenedMessage(const QString& address)
{
    // The curly quotes stand in the source as themselves and not as escapes, so the source has to
    // be saved and compiled as UTF-8.
    return CatalogueText::localizedFormat(kTableName, QStringLiteral("OpenFailure_LinkMessage"),
        QStringLiteral("No program on this computer opened “%@”."), { address });
}

QString GeneralStringsLocalizable::folderNotShownTitle()
{
    return CatalogueText::text(
        kTableName, QStringLiteral("OpenFailure_FolderTitle"), QStringLiteral("Can’t show the folder"));
}

QString GeneralStringsLocalizable::folderNotShownMessage(const QString& path)
{
    return CatalogueText::localizedFormat(kTableName, QStringLiteral("OpenFailure_FolderMessage"),
        QStringLiteral("No file manager on this computer showed “%@”."), { path });
}

QString GeneralStringsLocalizable::mailNotComposedTitle()
{
    return CatalogueText::text(
        kTableName, QStringLiteral("OpenFailure_MailTitle"), QStringLiteral("Can’t open the message"));
}

QString GeneralStringsLocalizable::mailNotComposedMessage()
{
    // Promises that the form keeps its contents, so the caller must not clear it after a failure.
    return CatalogueText::text(kTableName, QStringLiteral("OpenFailure_MailMessage"),
        QStringLiteral("No mail program on this computer took it. What you wrote stays in the form."));
}
