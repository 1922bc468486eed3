/*
 * Connects the removal's close manager to a sheet on screen. install() registers a function that
 * turns the alert's content into a coloured alert with a filled accessory, and passes the sheet's
 * response to done as an int.
 */
#include "Views/Dialogs/PreremovalCloseAlertPresenter.h"

#include "Model/Removal/PreremovalCloseAlertManager.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Dialogs/PreremovalCloseAlertAccessoryViewController.h"

void PreremovalCloseAlertPresenter::install()
{
    PreremovalCloseAlertManager::setCloseAlertPresenter(
        [](const QPointer<QObject>& window, const PreremovalCloseAlertManager::CloseAlert& content,
            std::function<void(int)> done) {
            const auto alert = ColoredAlert::ColoredAlertWithMessageText(content.messageText, content.defaultButton,
                content.alternateButton, content.otherButton.isEmpty() ? QString() : content.otherButton,
                content.informativeText);
            // The accessory lives only while the alert is on screen.
            auto accessory = std::make_shared<PreremovalCloseAlertAccessoryViewController>();
            // Loads the view, without which fillWithApps() would return at once.
            accessory->view();
            accessory->fillWithApps(content.applications, content.suggestTermination);
            alert->accessoryView = accessory->view();
            Platform::ModalRunner::shared()->beginSheet(
                *alert, window.data(), [alert, accessory, done = std::move(done)](long response) mutable {
                    // The callback holds alert and accessory past the end of the presenting
                    // function; it lets go of the accessory before the caller goes on.
                    accessory.reset();
                    done(int(response));
                });
        });
}
