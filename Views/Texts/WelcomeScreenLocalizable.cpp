#include "Views/Texts/WelcomeScreenLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        WelcomeScreenLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

QString WelcomeScreenLocalizable::labelUnderTitle()
{
    return fixedText("LabelTextUnderTitle", "Grant Access to <b>Applications</b> Folder");
}

QString WelcomeScreenLocalizable::confirm()
{
    return fixedText("Confirm", "Confirm");
}

QString WelcomeScreenLocalizable::bottomDescription()
{
    return fixedText("BottomDescription",
        "Click <b>Confirm</b> to grant access to Applications folder and get applications list.\nOr just drag and drop "
        "Applications folder to the window.");
}

QString WelcomeScreenLocalizable::wrongPathSelectedAlertMessageText()
{
    return fixedText("WrongPathSelectedAlertMessageText", "Please grant access to Applications folder");
}

QString WelcomeScreenLocalizable::wrongPathSelectedAlertDefaultButton()
{
    return fixedText("WrongPathSelectedAlertDefaultButton", "OK");
}

QString WelcomeScreenLocalizable::wrongPathSelectedAlertInformativeText()
{
    return fixedText(
        "WrongPathSelectedAlertInformativeText", "Select Applications folder and press the Confirm button.");
}

QString WelcomeScreenLocalizable::openPanelMessage()
{
    return fixedText("OpenPanelMessage", "Press the Confirm button to grant access to Applications folder");
}

QString WelcomeScreenLocalizable::openPanelConfirmButton()
{
    return fixedText("OpenPanelConfirmButton", "Confirm");
}
