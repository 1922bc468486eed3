/*
 * Translates the content of a preference pane alert into a platform alert and runs it as a sheet
 * on the given window. The call does not deliver the answer itself: it arrives later through the
 * completion, with the state of the suppression checkbox.
 */
#include "Views/Dialogs/PrefPaneAlertSheetPresenter.h"

#include "Model/AppDependenciesSearch/PrefPaneOpener.h"
#include "Network/PromoManager.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Dialogs/PrefPaneWindowOpener.h"

void PrefPaneAlertSheetPresenter::install()
{
    // Both shared objects are replaced together, so alerts and pane opening go through the
    // window-based versions from here on.
    PrefPaneAlertPresenter::setShared(std::make_shared<PrefPaneAlertSheetPresenter>());
    PrefPaneOpener::setShared(std::make_shared<PrefPaneWindowOpener>());
}

void PrefPaneAlertSheetPresenter::runSheet(const PrefPaneAlert& content, QObject* window,
    std::function<void(int response, bool suppressionChecked)> completion)
{
    auto alert = std::make_shared<Platform::Alert>();
    alert->messageText = content.messageText;
    alert->informativeText = content.informativeText;
    for (const QString& title : content.buttonTitles)
        alert->addButtonWithTitle(title);
    // The size test guards the index: an alert with fewer than two buttons gets no Escape key
    // here.
    if (content.secondButtonIsEscape && alert->buttons().size() > 1)
        alert->buttons()[1].keyEquivalent = QStringLiteral("\x1b");
    if (!content.suppressionButtonTitle.isEmpty()) {
        alert->showsSuppressionButton = true;
        alert->suppressionButtonTitle = content.suppressionButtonTitle;
    }
    ColoredAlert::applyDarkColorCustomizationIfNeeded(*alert);
    // The callback holds the alert by shared pointer, which keeps it alive until the sheet ends
    // and lets the checkbox be read at that moment.
    Platform::ModalRunner::shared()->beginSheet(
        *alert, window, [alert, completion = std::move(completion)](long response) {
            if (completion)
                completion(int(response), alert->suppressionButtonChecked);
        });
}

void PrefPaneAlertSheetPresenter::openGrantAccessHelp()
{
    PromoManager::GetInstance()->openAppleScriptGrantAccessToControlOtherAppManualURL();
}
