/*
 * Connects the removal code to the application's alerts through two callbacks that install()
 * registers. The Finder callback forwards its question to the application delegate, while the
 * sudoers callback builds its alert with sudoersAlert() and runs it as a sheet on the window it is
 * given.
 */
#include "Views/Dialogs/RemovalAlertsPresenter.h"

#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Network/PromoManager.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include <QPointer>
#include <QWidget>

namespace {

using SudoersTexts = RemoveProcessAlertsLocalizableSudoersPermissionsAlert;

void showSudoersAlert(QObject* window)
{
    const auto alert = RemovalAlertsPresenter::sudoersAlert();
    // The handler holds the shared pointer too, since beginSheet() gets just a reference and the
    // local pointer ends with this function.
    Platform::ModalRunner::shared()->beginSheet(*alert, window, [alert](long response) {
        if (response == Platform::Alert::FirstButtonReturn)
            PromoManager::GetInstance()->openRestoreSudoPermissionsGuideURL();
        else if (response == Platform::Alert::SecondButtonReturn)
            // The support form, with the alert's title entered.
            SupportDialogWC::pleaseShowWindowWithEnteredMessage(SudoersTexts::title());
    });
}

} // namespace

std::shared_ptr<Platform::Alert> RemovalAlertsPresenter::sudoersAlert()
{
    auto alert = std::make_shared<Platform::Alert>();
    alert->messageText = SudoersTexts::title();
    alert->informativeText = SudoersTexts::message();
    // The order matters: showSudoersAlert() tells the buttons apart by position, first the guide,
    // second the support form; the third has no action.
    alert->addButtonWithTitle(SudoersTexts::readMore());
    alert->addButtonWithTitle(SudoersTexts::contactUs());
    alert->addButtonWithTitle(SudoersTexts::ok());
    return alert;
}

void RemovalAlertsPresenter::install(AppDelegate* delegate)
{
    const QPointer<AppDelegate> guarded(delegate);
    UnifiedRemover::setFinderAlertPresenter(
        [guarded](const QPointer<QObject>& window, bool onlyApplications, std::function<void(bool)> answer) {
            // With the delegate gone there is no one to ask, so the callback answers true rather
            // than leaving its caller without a reply.
            if (!guarded) {
                answer(true);
                return;
            }
            guarded->showConfirmationFinderAlertUsingWindow(
                qobject_cast<QWidget*>(window.data()), onlyApplications, std::move(answer));
        });
    MultyStepRemover::setSudoersAlertPresenter(showSudoersAlert);
}
