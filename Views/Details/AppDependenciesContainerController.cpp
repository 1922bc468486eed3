/*
 * Decides which screen fills the container and swaps screens as the state changes. The setters
 * store a flag and ask for an update; requests made in the same turn of the event loop are merged
 * into one queued pass of updateStateForced(). That pass tests the conditions in a fixed order,
 * and the first match wins: access, scanning, extensions, scan results, empty search, empty
 * selection, and last the related files. Screens the controller makes itself are created on first
 * need, and most are released once the pass gets beyond their case.
 */
#include "Views/Details/AppDependenciesContainerController.h"

#include "Views/Controls/ViewFillLayout.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Details/DependenciesEmptySelectionStateViewController.h"
#include "Views/Details/DependenciesScanResultsViewController.h"
#include "Views/Details/DependenciesScanningStateViewController.h"
#include "Views/Details/DragAndDropHintViewController.h"
#include "Views/Details/NoAppsFoundForSearchQueryVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"

#include <QEvent>
#include <QSet>

AppDependenciesContainerController::AppDependenciesContainerController(QWidget* view)
    : m_view(view)
    , m_shouldShowGrantAccess(!DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue())
{
    if (view)
        view->installEventFilter(this);
}

bool AppDependenciesContainerController::eventFilter(QObject* watched, QEvent* event)
{
    // A new container size needs a new layout. The event is only observed and still reaches the
    // view.
    if (watched == m_view && event->type() == QEvent::Resize)
        updateAsync();
    return QObject::eventFilter(watched, event);
}

AppDependenciesContainerController::~AppDependenciesContainerController()
{
    // The screens it made, placed or not: the layout takes a screen that is
    // not shown out of the container.
    delete m_dragAndDropHintVC;
    delete m_scanningStateVC;
    delete m_noAppsFoundForSearchQueryVC;
    delete m_emptySelectionStateVC;
    delete m_scanResultsVC;
}

void AppDependenciesContainerController::setShouldShowScanningState(bool value)
{
    m_shouldShowScanningState = value;
    updateAsync();
}

void AppDependenciesContainerController::setShouldShowEmptySelectionState(bool value)
{
    m_shouldShowEmptySelectionState = value;
    updateAsync();
}

void AppDependenciesContainerController::setShouldShowGrantAccess(bool value)
{
    m_shouldShowGrantAccess = value;
    updateAsync();
}

void AppDependenciesContainerController::setShouldShowExtensions(bool value)
{
    m_shouldShowExtensions = value;
    updateAsync();
}

void AppDependenciesContainerController::setShouldShowScanResults(bool value)
{
    m_shouldShowScanResults = value;
    updateAsync();
}

void AppDependenciesContainerController::updateAsync()
{
    // A pass is already queued and will read the flags as they are when it runs, so a second one
    // is not needed.
    if (m_isUpdatingState)
        return;
    m_isUpdatingState = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct call of updateStateForced() in the meantime has cleared the mark and done
            // the work, so this pass can be left out.
            if (m_isUpdatingState)
                updateStateForced();
        },
        Qt::QueuedConnection);
}

bool AppDependenciesContainerController::searchFoundNothing() const
{
    // Without a controller or an application list the answer is false, as if the search had
    // results.
    return m_controller && m_controller->appsListVC()
        && m_controller->appsListVC()->hasntResultsForNonEmptySearchQuery();
}

bool AppDependenciesContainerController::applicationsScreenShown() const
{
    return m_controller && m_controller->screenState() == 0;
}

template <typename Screen> Screen* AppDependenciesContainerController::release(QPointer<Screen>& screen)
{
    // Later: a screen may be released from inside one of its own events.
    if (screen) {
        // Hidden at once, because the deletion waits for the event loop. The pointer is cleared
        // too, so the next pass that needs the screen makes a new one.
        screen->hide();
        screen->deleteLater();
    }
    screen = nullptr;
    return nullptr;
}

void AppDependenciesContainerController::placeHint(ViewFillLayout& layout, int state)
{
    // The hint is made once and kept between passes; only its state changes. It has a fixed
    // height, so it must be stacked before another screen takes the remaining space.
    if (!m_dragAndDropHintVC)
        m_dragAndDropHintVC = new DragAndDropHintViewController(m_view);
    m_dragAndDropHintVC->setScanningState(DragAndDropHintViewController::ScanningState(state));
    layout.stackView(m_dragAndDropHintVC, DragAndDropHintViewController::kHeight);
}

void AppDependenciesContainerController::showWithNotification(ViewFillLayout& layout, QWidget* screen)
{
    // Set for the empty search as well as for the empty selection, and before the notification, so
    // that observers find the flag up to date.
    m_emptySelectionStateVisible = true;
    if (screen)
        layout.fillRemainingSpaceWithView(screen);
    Platform::NotificationCenter::defaultCenter().post(showResultsViewStateChangedNotificationName());
    layout.applyToContainer();
}

void AppDependenciesContainerController::updateStateForced()
{
    // Cleared first, so that a setter called further down can queue another pass.
    m_isUpdatingState = false;
    m_scanningStateVisible = false;
    m_emptySelectionStateVisible = false;
    m_scanResultsVisible = false;
    if (!m_view)
        return;
    ViewFillLayout layout(m_view);

    // Each case that returns early leaves the screens of the later cases alive, so they can come
    // back without being made again.
    if (m_shouldShowGrantAccess) {
        if (m_accessUserFolderVC)
            layout.fillRemainingSpaceWithView(m_accessUserFolderVC);
        layout.applyToContainer();
        return;
    }
    if (m_shouldShowScanningState) {
        placeHint(layout, int(DragAndDropHintViewController::ScanningState::InProgress));
        if (!m_scanningStateVC)
            m_scanningStateVC = new DependenciesScanningStateViewController(m_view);
        m_scanningStateVisible = true;
        layout.fillRemainingSpaceWithView(m_scanningStateVC);
        layout.applyToContainer();
        return;
    }
    // From here on no scan is running, so its screen can go.
    release(m_scanningStateVC);

    if (m_shouldShowExtensions) {
        if (m_appDepExtensionsVC)
            layout.fillRemainingSpaceWithView(m_appDepExtensionsVC);
        layout.applyToContainer();
        return;
    }
    const bool empty = m_shouldShowEmptySelectionState;
    // The setter changes the flag at once, so the test below already sees true and the results can
    // appear in this same pass. It also queues one more pass, which finds the flag set and asks
    // for no other.
    if (empty && m_controller && m_controller->appsListVC() && !searchFoundNothing() && !m_shouldShowScanResults)
        setShouldShowScanResults(true);
    // All three must hold. With nothing selected but another screen state than 0, the flag stays
    // true and the pass goes on to the empty screens.
    if (applicationsScreenShown() && m_shouldShowScanResults && empty) {
        placeHint(layout, int(DragAndDropHintViewController::ScanningState::Completed));
        if (!m_scanResultsVC) {
            m_scanResultsVC = new DependenciesScanResultsViewController(m_view);
            m_scanResultsVC->setController(m_controller);
        }
        m_scanResultsVC->updateContent();
        layout.fillRemainingSpaceWithView(m_scanResultsVC);
        m_scanResultsVisible = true;
        layout.applyToContainer();
        return;
    }
    // Something is selected now, so the results are dropped. The extra pass this queues finds the
    // flag false and does not repeat the step.
    if (applicationsScreenShown() && m_shouldShowScanResults && !empty)
        setShouldShowScanResults(false);
    release(m_scanResultsVC);

    if (empty && searchFoundNothing()) {
        if (!m_noAppsFoundForSearchQueryVC) {
            m_noAppsFoundForSearchQueryVC = new NoAppsFoundForSearchQueryVC(m_view);
            m_noAppsFoundForSearchQueryVC->setController(m_controller);
        }
        // Refreshed on each pass, since a kept screen may show the text of an earlier search.
        m_noAppsFoundForSearchQueryVC->updateContent();
        showWithNotification(layout, m_noAppsFoundForSearchQueryVC);
        return;
    }
    release(m_noAppsFoundForSearchQueryVC);

    if (empty) {
        if (!m_emptySelectionStateVC) {
            m_emptySelectionStateVC = new DependenciesEmptySelectionStateViewController(m_view);
            m_emptySelectionStateVC->setController(m_controller);
        }
        m_emptySelectionStateVC->updateContent();
        showWithNotification(layout, m_emptySelectionStateVC);
        return;
    }
    // With a selection none of the screens above is needed. The related files take the whole
    // container, and no notification is posted.
    release(m_emptySelectionStateVC);
    if (m_appDependenciesVC)
        layout.fillRemainingSpaceWithView(m_appDependenciesVC);
    layout.applyToContainer();
}

QWidget* AppDependenciesContainerController::showResultsViewTableForOverlay() const
{
    // The screen can exist without being placed, for example while a scan runs, so the visible
    // flag is tested too.
    return m_scanResultsVisible && m_scanResultsVC ? m_scanResultsVC->scanResultViewForOverlay() : nullptr;
}

bool AppDependenciesContainerController::scanResultsPointingHandEnabled() const
{
    return m_scanResultsVC && m_scanResultsVC->pointingHandCursorEnabled();
}

void AppDependenciesContainerController::setScanResultsPointingHandEnabled(bool enabled)
{
    // Without a results screen the value is dropped, not remembered for the next one.
    if (m_scanResultsVC)
        m_scanResultsVC->setPointingHandCursorEnabled(enabled);
}
