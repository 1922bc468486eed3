/*
 * Turns a click or a removal request into a call of one of the caller's blocks. The remove state
 * and the dependencies list's answer about unselected shared items decide whether that block runs
 * before the method returns or after a sheet. Both alerts go through askOnMainQueue, and their
 * handlers translate the button code back into a block. The blocks are kept by value until the
 * answer, so whatever they capture must stay valid that long.
 */
#include "Views/Details/ConcurrentSelectionAlertManager.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsContainer.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Texts/DialogsLocalizable.h"

namespace {

// The classic answers of the alerts.
constexpr long DefaultButton = 1;
// The handlers compare with these codes and treat whatever else comes back as their last branch,
// which is how the third button of the full-selection alert is recognised.
constexpr long AlternateButton = 0;

// Runs the alert as a sheet of the window on the next turn of the main
// queue, unless the window is gone by then.
void askOnMainQueue(const std::function<QObject*()>& windowProvider, std::shared_ptr<Platform::Alert> alert,
    std::function<void(long)> answered)
{
    // The provider is asked when the queued block runs, not when the alert is requested, so a
    // window closed in between is noticed.
    Platform::DispatchQueue::main()->async([windowProvider, alert, answered] {
        QObject* window = windowProvider ? windowProvider() : nullptr;
        if (!window)
            return;
        // The sheet gets the alert by reference; the copy of the shared pointer in the handler
        // keeps it alive for as long as the handler is held.
        Platform::ModalRunner::shared()->beginSheet(
            *alert, window, [alert, answered](long response) { answered(response); });
    });
}

// An empty block is skipped, so callers may leave out answers they don't need; calling an empty
// std::function would throw.
void call(const std::function<void()>& block)
{
    if (block)
        block();
}

void call(const std::function<void(bool)>& block, bool value)
{
    if (block)
        block(value);
}

} // namespace

ConcurrentSelectionAlertManager::ConcurrentSelectionAlertManager(WindowProvider mainWindow)
    : m_mainWindow(std::move(mainWindow))
{
}

// With unselected shared items, state 0 asks, while state -1 deselects at once: the user already
// chose a part without the shared files. In the remaining cases the click toggles by
// nextActionIsDeselectForContainer. Without an item or a container no block is called.
void ConcurrentSelectionAlertManager::processCheckboxSelectionForAppsContainer(
    const Item& item, SelectionBlock onSelection, Block onKeepServiceFiles, Block onFailure) const
{
    if (!item || !item->dependenciesContainer())
        return;
    const int64_t state = item->dependenciesContainer()->getRemoveState();
    const auto list = item->dependenciesContainer()->dependenciesList();
    const bool unselectedShared = list && list->hasSharedItemsExcludingSelected(true);
    if (state != 1 && unselectedShared) {
        if (state == 0) {
            showFullSelectionAlert(item->isGroupContainer(), std::move(onKeepServiceFiles), std::move(onFailure),
                [onSelection] { call(onSelection, true); });
        } else {
            call(onSelection, false);
        }
        return;
    }
    call(onSelection, !nextActionIsDeselectForContainer(item));
}

// A missing container or list counts as nothing shared and leads straight to the full uninstall. A
// missing item calls no block.
void ConcurrentSelectionAlertManager::askTypeOfUninstallForAppsContainer(
    const Item& item, Block onFullUninstall, Block onKeepCommonFiles, Block onCancel) const
{
    if (!item)
        return;
    const auto list = item->dependenciesContainer() ? item->dependenciesContainer()->dependenciesList() : nullptr;
    if (!list || !list->hasSharedItemsExcludingSelected(false)) {
        call(onFullUninstall);
        return;
    }
    showFullSelectionAlert(
        item->isGroupContainer(), std::move(onKeepCommonFiles), std::move(onCancel), std::move(onFullUninstall));
}

void ConcurrentSelectionAlertManager::processPartialSelectionWithAlert(
    bool withAlert, int64_t currentSelection, SelectionBlock onSuccess, Block onFailure) const
{
    // Fully selected means deselect, even with withAlert set, since letting go of shared files
    // needs no question. States 0 and -1 both go on to select.
    if (currentSelection == 1) {
        call(onSuccess, false);
        return;
    }
    if (!withAlert) {
        call(onSuccess, true);
        return;
    }
    auto alert
        = ColoredAlert::ColoredAlertWithMessageText(DialogsLocalizable::partialSelectionWithCommonFilesAlertTitle(),
            DialogsLocalizable::partialSelectionWithCommonFilesAlertDefaultButtonTitle(),
            DialogsLocalizable::partialSelectionWithCommonFilesAlertAlternateButtonTitle(),
            DialogsLocalizable::partialSelectionWithCommonFilesAlertMessage());
    askOnMainQueue(m_mainWindow, alert, [onSuccess, onFailure](long response) {
        // Here the alternate button is the one that goes ahead; the default button and other
        // responses decline, so the prominent choice leaves the selection as it is.
        if (response == AlternateButton)
            call(onSuccess, true);
        else
            call(onFailure);
    });
}

bool ConcurrentSelectionAlertManager::nextActionIsDeselectForContainer(const Item& item) const
{
    if (!item || !item->dependenciesContainer())
        return false;
    if (item->dependenciesContainer()->isAllPossibleSelected())
        return true;
    // Covers the state where only shared files are left out: state -1 with an unselected shared
    // file gives true, in step with the direct deselect in
    // processCheckboxSelectionForAppsContainer. State 0 gives false, so an untouched item is never
    // reported as about to be deselected by this test.
    const auto list = item->getDependencies();
    return list && list->getRemoveState() != 0 && list->hasSharedItemsExcludingSelected(true);
}

// The default button keeps the common files, the alternate one cancels and the third takes
// everything. The three blocks have the same type, so a swapped argument compiles and silently
// changes what a button does.
void ConcurrentSelectionAlertManager::showFullSelectionAlert(
    bool aboutGroup, Block onKeep, Block onCancel, Block onSelectAll) const
{
    const QString message = aboutGroup ? DialogsLocalizable::fullSelectionWithCommonFilesAlertMessageAboutGroup()
                                       : DialogsLocalizable::fullSelectionWithCommonFilesAlertMessageAboutApp();
    auto alert = ColoredAlert::ColoredAlertWithMessageText(DialogsLocalizable::fullSelectionWithCommonFilesAlertTitle(),
        DialogsLocalizable::fullSelectionWithCommonFilesAlertDefaultButtonTitle(),
        DialogsLocalizable::fullSelectionWithCommonFilesAlertAlternateButtonTitle(),
        DialogsLocalizable::fullSelectionWithCommonFilesAlertOtherButtonTitle(), message);
    askOnMainQueue(m_mainWindow, alert, [onKeep, onCancel, onSelectAll](long response) {
        if (response == DefaultButton)
            call(onKeep);
        else if (response == AlternateButton)
            call(onCancel);
        else
            call(onSelectAll);
    });
}
