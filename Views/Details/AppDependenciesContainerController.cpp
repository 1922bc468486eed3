#include "Views/Details/AppDependenciesContainerController.h"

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

// Places views in the container for one update: strips are taken from the
// free rectangle's bottom edge (where the Mac's unflipped views have their
// origin), a filling view takes what is left. Applying it hides every child
// of the container that was not placed and shows those that were.
class AppDependenciesContainerController::Layout {
public:
    explicit Layout(QWidget* container)
        : m_container(container)
        , m_free(container->rect())
    {
    }

    void addView(QWidget* view, int height)
    {
        view->setGeometry(m_free.x(), m_free.y() + m_free.height() - height, m_free.width(), height);
        m_free.setHeight(qMax(0, m_free.height() - height));
        place(view);
    }
    void fillWithView(QWidget* view)
    {
        view->setGeometry(m_free);
        place(view);
    }
    void apply()
    {
        for (QObject* child : m_container->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !m_placed.contains(widget))
                widget->hide();
        }
        for (QWidget* view : std::as_const(m_placedInOrder))
            view->show();
    }

private:
    void place(QWidget* view)
    {
        if (view->parentWidget() != m_container)
            view->setParent(m_container);
        m_placed.insert(view);
        m_placedInOrder.append(view);
    }

    QWidget* m_container;
    QRect m_free;
    QSet<QWidget*> m_placed;
    QList<QWidget*> m_placedInOrder;
};

AppDependenciesContainerController::AppDependenciesContainerController(QWidget* view)
    : m_view(view)
    , m_shouldShowGrantAccess(!DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue())
{
    if (view)
        view->installEventFilter(this);
}

bool AppDependenciesContainerController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        updateAsync();
    return QObject::eventFilter(watched, event);
}

AppDependenciesContainerController::~AppDependenciesContainerController() = default;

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
    if (m_isUpdatingState)
        return;
    m_isUpdatingState = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_isUpdatingState)
                updateStateForced();
        },
        Qt::QueuedConnection);
}

bool AppDependenciesContainerController::searchFoundNothing() const
{
    return m_controller && m_controller->appsListVC()
        && m_controller->appsListVC()->hasntResultsForNonEmptySearchQuery();
}

bool AppDependenciesContainerController::applicationsScreenShown() const
{
    return m_controller && m_controller->screenState() == 0;
}

template <typename Screen> Screen* AppDependenciesContainerController::release(QPointer<Screen>& screen)
{
    if (screen) {
        screen->hide();
        screen->deleteLater();
    }
    screen = nullptr;
    return nullptr;
}

void AppDependenciesContainerController::placeHint(Layout& layout, int state)
{
    if (!m_dragAndDropHintVC)
        m_dragAndDropHintVC = new DragAndDropHintViewController(m_view);
    m_dragAndDropHintVC->setScanningState(DragAndDropHintViewController::ScanningState(state));
    layout.addView(m_dragAndDropHintVC, DragAndDropHintViewController::kHeight);
}

void AppDependenciesContainerController::showWithNotification(Layout& layout, QWidget* screen)
{
    m_emptySelectionStateVisible = true;
    if (screen)
        layout.fillWithView(screen);
    Platform::NotificationCenter::defaultCenter().post(showResultsViewStateChangedNotificationName());
    layout.apply();
}

void AppDependenciesContainerController::updateStateForced()
{
    m_isUpdatingState = false;
    m_scanningStateVisible = false;
    m_emptySelectionStateVisible = false;
    m_scanResultsVisible = false;
    if (!m_view)
        return;
    Layout layout(m_view);

    if (m_shouldShowGrantAccess) {
        if (m_accessUserFolderVC)
            layout.fillWithView(m_accessUserFolderVC);
        layout.apply();
        return;
    }
    if (m_shouldShowScanningState) {
        placeHint(layout, int(DragAndDropHintViewController::ScanningState::InProgress));
        if (!m_scanningStateVC)
            m_scanningStateVC = new DependenciesScanningStateViewController(m_view);
        m_scanningStateVisible = true;
        layout.fillWithView(m_scanningStateVC);
        layout.apply();
        return;
    }
    release(m_scanningStateVC);

    if (m_shouldShowExtensions) {
        if (m_appDepExtensionsVC)
            layout.fillWithView(m_appDepExtensionsVC);
        layout.apply();
        return;
    }
    const bool empty = m_shouldShowEmptySelectionState;
    if (empty && m_controller && m_controller->appsListVC() && !searchFoundNothing() && !m_shouldShowScanResults)
        setShouldShowScanResults(true);
    if (applicationsScreenShown() && m_shouldShowScanResults && empty) {
        placeHint(layout, int(DragAndDropHintViewController::ScanningState::Completed));
        if (!m_scanResultsVC) {
            m_scanResultsVC = new DependenciesScanResultsViewController(m_view);
            m_scanResultsVC->setController(m_controller);
        }
        m_scanResultsVC->updateContent();
        layout.fillWithView(m_scanResultsVC);
        m_scanResultsVisible = true;
        layout.apply();
        return;
    }
    if (applicationsScreenShown() && m_shouldShowScanResults && !empty)
        setShouldShowScanResults(false);
    release(m_scanResultsVC);

    if (empty && searchFoundNothing()) {
        if (!m_noAppsFoundForSearchQueryVC) {
            m_noAppsFoundForSearchQueryVC = new NoAppsFoundForSearchQueryVC(m_view);
            m_noAppsFoundForSearchQueryVC->setController(m_controller);
        }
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
    release(m_emptySelectionStateVC);
    if (m_appDependenciesVC)
        layout.fillWithView(m_appDependenciesVC);
    layout.apply();
}

QWidget* AppDependenciesContainerController::showResultsViewTableForOverlay() const
{
    return m_scanResultsVisible && m_scanResultsVC ? m_scanResultsVC->scanResultViewForOverlay() : nullptr;
}

bool AppDependenciesContainerController::scanResultsPointingHandEnabled() const
{
    return m_scanResultsVC && m_scanResultsVC->pointingHandCursorEnabled();
}

void AppDependenciesContainerController::setScanResultsPointingHandEnabled(bool enabled)
{
    if (m_scanResultsVC)
        m_scanResultsVC->setPointingHandCursorEnabled(enabled);
}
