#include "Views/Texts/SoftwareUpdateLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        SoftwareUpdateLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        SoftwareUpdateLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString SoftwareUpdateLocalizable::newerVersionTitle(const QString& appName)
{
    return formattedText("NewerVersion_Title", "A new version of %@ is available!", { appName });
}

QString SoftwareUpdateLocalizable::newerVersionMessage(
    const QString& appName, const QString& newVersion, const QString& version)
{
    return formattedText("NewerVersion_Message",
        "%1$@ %2$@ is now available\u2014you have %3$@. The download page tells how to install it.",
        { appName, newVersion, version });
}

QString SoftwareUpdateLocalizable::downloadButtonTitle()
{
    return fixedText("Button_Download_Title", "Open Download Page");
}

QString SoftwareUpdateLocalizable::laterButtonTitle()
{
    return fixedText("Button_Later_Title", "Later");
}

QString SoftwareUpdateLocalizable::upToDateTitle()
{
    return fixedText("UpToDate_Title", "You\u2019re up to date!");
}

QString SoftwareUpdateLocalizable::upToDateMessage(const QString& appName, const QString& version)
{
    return formattedText("UpToDate_Message", "%1$@ %2$@ is the newest version available.", { appName, version });
}

QString SoftwareUpdateLocalizable::cantCheckTitle()
{
    return fixedText("CantCheck_Title", "Can\u2019t check for updates");
}

QString SoftwareUpdateLocalizable::cantCheckMessage()
{
    return fixedText("CantCheck_Message",
        "The update information could not be read or is not signed by the maker. Please check Internet "
        "connection and try again later.");
}

QString SoftwareUpdateLocalizable::noAddressMessage(const QString& appName)
{
    return formattedText("NoAddress_Message",
        "No update address is set for %@, so it asks no web site for a newer version.", { appName });
}

QString SoftwareUpdateLocalizable::okButtonTitle()
{
    return fixedText("Button_OK_Title", "OK");
}
