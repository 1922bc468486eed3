#include "Views/Texts/SupportDialogLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        SupportDialogLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        SupportDialogLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString SupportDialogLocalizable::windowTitleWith(const QString& appName)
{
    return formattedText("Window_Title", "%@ Support", { appName });
}

QString SupportDialogLocalizable::message()
{
    return fixedText("Message",
        "Thank you! If you have any question or suggest any idea how our app could be improved, all our "
        "customers\u2019 community and Oruvex team would appreciate it.");
}

QString SupportDialogLocalizable::checkboxTitle()
{
    return fixedText("Checkbox_Title", "Attach profile report to help us resolve the issue ASAP");
}

QString SupportDialogLocalizable::sendButtonTitle()
{
    return fixedText("Button_Send_Title", "Preview & Send");
}

QString SupportDialogLocalizable::closeButtonTitle()
{
    return fixedText("Button_Close_Title", "Close");
}
