/*
 * Runs a two-button sheet with a suppression box and reports the answer as a number. The
 * controller builds its alert at creation, keeps the caller's handler when the sheet begins, and
 * leads either button to endSheet. There the box's state is stored first and the handler is called
 * last, at most once for each showing.
 */
#include "Views/Dialogs/CloseAlertForRemoveFromNotificationWC.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Alert.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Texts/DialogsLocalizable.h"

#include <QWidget>

std::shared_ptr<CloseAlertForRemoveFromNotificationWC> CloseAlertForRemoveFromNotificationWC::create()
{
    // The constructor is private, so std::make_shared cannot call it. The object must be owned by
    // a shared_ptr, because showForWindow calls shared_from_this.
    std::shared_ptr<CloseAlertForRemoveFromNotificationWC> controller(new CloseAlertForRemoveFromNotificationWC());
    controller->windowDidLoad();
    return controller;
}

CloseAlertForRemoveFromNotificationWC::CloseAlertForRemoveFromNotificationWC() = default;

void CloseAlertForRemoveFromNotificationWC::windowDidLoad()
{
    // The title in bold above the message, the coloured alert's own look.
    m_pCloseAlert
        = ColoredAlert::ColoredAlertWithMessageText(DialogsLocalizable::closeAlertForRemoveFromNotificationTitle(),
            DialogsLocalizable::closeAlertForRemoveFromNotificationDefaultButtonTitle(),
            DialogsLocalizable::closeAlertForRemoveFromNotificationAlternateButtonTitle(),
            DialogsLocalizable::closeAlertForRemoveFromNotificationMessageForAppName(PromoManager::getAppName()));
    m_pCloseAlert->showsSuppressionButton = true;
    m_pCloseAlert->suppressionButtonTitle
        = DialogsLocalizable::closeAlertForRemoveFromNotificationDoNotShowAgainCheckbox();
}

void CloseAlertForRemoveFromNotificationWC::showForWindow(
    QWidget* window, std::function<void(long response)> completionHandler)
{
    m_completionHandler = std::move(completionHandler);
    // The callback does not keep the controller alive. The caller has to hold it until the answer
    // comes: otherwise nothing is stored and the handler is not called.
    const std::weak_ptr<CloseAlertForRemoveFromNotificationWC> weakSelf = shared_from_this();
    m_pCloseAlert->beginSheetModalForWindow(window, [weakSelf](long response) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        // A response other than the default button's counts as No.
        if (response == Platform::Alert::DefaultReturn)
            self->onPressedYes();
        else
            self->onPressedNo();
    });
}

void CloseAlertForRemoveFromNotificationWC::onPressedYes()
{
    endSheet(kResponseYes);
}

void CloseAlertForRemoveFromNotificationWC::onPressedNo()
{
    endSheet(kResponseNo);
}

void CloseAlertForRemoveFromNotificationWC::endSheet(long response)
{
    // An unticked box is written as well, so it replaces a value stored earlier.
    NSUserDefaultsSettings::setDontShowAlertForRemoveFromNotification(m_pCloseAlert->suppressionButtonChecked);
    Platform::UserDefaults::standardUserDefaults().synchronize();
    const auto handler = std::move(m_completionHandler);
    // Cleared before the call, so the handler may show the sheet again without its new handler
    // being wiped, and a second endSheet finds nothing to call.
    m_completionHandler = nullptr;
    if (handler)
        handler(response);
}
