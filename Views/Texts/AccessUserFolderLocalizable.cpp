/*
 * Supplies the texts of the Home folder request: the screen, its alert and the open panel. Each
 * method sends a fixed key and an English wording to CatalogueText through one helper. The link
 * target alone is checked after the lookup, and the built-in address replaces a value that fails
 * the check.
 */
#include "Views/Texts/AccessUserFolderLocalizable.h"

#include "Views/Texts/CatalogueText.h"

#include <QUrl>

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        AccessUserFolderLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

// The maker's page about the Home folder, with the program's campaign marks.
constexpr const char* kHomeFolderPageAddress
    = "https://oruvex.com/blog/mac-home-folder?utm_source=Brisko%20Pro&utm_medium=from%20app";

// Only a complete web address may become the target of the link: a table
// entry naming a local file, a script or anything else is not followed.
bool isWebAddress(const QString& text)
{
    // Strict mode makes a malformed address invalid, where the tolerant default would try to
    // repair it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host test turns away texts such as "https:page", which have a web scheme but name no
    // server. An address without a scheme already fails the comparison before it.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace

QString AccessUserFolderLocalizable::grantAccessToFolder()
{
    return fixedText("GrantAccessToFolder", "Grant Access to <b>Home</b> Folder");
}

QString AccessUserFolderLocalizable::confirmLabel()
{
    return fixedText("ConfirmLabel", "Confirm");
}

// The <a> span carries no address of its own; clickConfirmMessageLink() gives it separately, so a
// changed wording has to keep the tag.
QString AccessUserFolderLocalizable::clickConfirmMessage()
{
    return fixedText("ClickConfirmMessage",
        "Click <b>Confirm</b> to choose your Home folder, find all applications' service files.\nOr just drag and drop "
        "Home folder to the window. <a>What is the Home folder</a>");
}

QString AccessUserFolderLocalizable::clickConfirmMessageLink()
{
    const QString english = QString::fromLatin1(kHomeFolderPageAddress);
    // The address goes through the plain lookup, not a formatting one, because its "%20" is an
    // escape and no placeholder.
    const QString link = fixedText("ClickConfirmMessageLink", kHomeFolderPageAddress);
    return isWebAddress(link) ? link : english;
}

QString AccessUserFolderLocalizable::confirmButton()
{
    return fixedText("ConfirmButton", "Confirm");
}

QString AccessUserFolderLocalizable::wrongPathSelectedAlertMessageText()
{
    return fixedText("WrongPathSelectedAlertMessageText", "Please grant access to Home folder");
}

QString AccessUserFolderLocalizable::wrongPathSelectedAlertDefaultButton()
{
    return fixedText("WrongPathSelectedAlertDefaultButton", "OK");
}

QString AccessUserFolderLocalizable::wrongPathSelectedAlertInformativeText()
{
    return fixedText("WrongPathSelectedAlertInformativeText", "Select Home folder and press the Confirm button.");
}

QString AccessUserFolderLocalizable::openPanelMessage()
{
    return fixedText("OpenPanelMessage", "Press the Confirm button to grant access to Home folder");
}

QString AccessUserFolderLocalizable::openPanelConfirmButton()
{
    return fixedText("OpenPanelConfirmButton", "Confirm");
}
