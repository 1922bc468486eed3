#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "Views/Details/DependenciesEmptySelectionStateViewController.h"
#include "Views/Details/DependenciesScanResultsViewController.h"
#include "Views/Details/DependenciesScanningStateViewController.h"
#include "Views/Details/DragAndDropHintViewController.h"
#include "Views/Details/NoAppsFoundForSearchQueryVC.h"
#include "Views/Main/ApplicationsVC.h"

class ViewFillLayout;

// Runs the right-hand half of the applications screen: it keeps exactly one
// screen in its container, chosen from five flags the applications screen
// sets (grant access, scanning, extensions, scan results, empty
// selection), and the drop hint along the bottom of the scanning and
// scan-results screens. Flag changes within one turn of the main loop
// make one update; a forced update runs at once. Main thread only.
class AppDependenciesContainerController : public QObject {
    Q_OBJECT

public:
    explicit AppDependenciesContainerController(QWidget* view);
    ~AppDependenciesContainerController() override;

    QWidget* view() const { return m_view; }
    void setController(ApplicationsVC* controller) { m_controller = controller; }
    ApplicationsVC* controller() const { return m_controller; }
    void setAppDependenciesVC(QWidget* view) { m_appDependenciesVC = view; }
    void setAppDepExtensionsVC(QWidget* view) { m_appDepExtensionsVC = view; }
    void setAccessUserFolderVC(QWidget* view) { m_accessUserFolderVC = view; }
    QWidget* appDependenciesVC() const { return m_appDependenciesVC; }

    bool shouldShowScanningState() const { return m_shouldShowScanningState; }
    bool shouldShowEmptySelectionState() const { return m_shouldShowEmptySelectionState; }
    bool shouldShowGrantAccess() const { return m_shouldShowGrantAccess; }
    bool shouldShowExtensions() const { return m_shouldShowExtensions; }
    bool shouldShowScanResults() const { return m_shouldShowScanResults; }
    // Every write, also of the value held, schedules an update.
    void setShouldShowScanningState(bool value);
    void setShouldShowEmptySelectionState(bool value);
    void setShouldShowGrantAccess(bool value);
    void setShouldShowExtensions(bool value);
    void setShouldShowScanResults(bool value);

    bool scanningStateVisible() const { return m_scanningStateVisible; }
    bool emptySelectionStateVisible() const { return m_emptySelectionStateVisible; }
    bool scanResultsVisible() const { return m_scanResultsVisible; }
    bool isUpdatingState() const { return m_isUpdatingState; }

    void updateAsync();
    void updateStateForced();
    // The summary the guided tour highlights while the scan results show.
    QWidget* showResultsViewTableForOverlay() const;
    bool scanResultsPointingHandEnabled() const;
    void setScanResultsPointingHandEnabled(bool enabled);

    DependenciesScanningStateViewController* scanningStateVC() const { return m_scanningStateVC; }
    DependenciesScanResultsViewController* scanResultsVC() const { return m_scanResultsVC; }
    DependenciesEmptySelectionStateViewController* emptySelectionStateVC() const { return m_emptySelectionStateVC; }
    NoAppsFoundForSearchQueryVC* noAppsFoundForSearchQueryVC() const { return m_noAppsFoundForSearchQueryVC; }
    DragAndDropHintViewController* dragAndDropHintVC() const { return m_dragAndDropHintVC; }

    // Posted after the empty-selection or no-results screen was placed.
    static QString showResultsViewStateChangedNotificationName()
    {
        return QStringLiteral("OverlayNotificationsShowResultsViewStateChanged");
    }

protected:
    // The placed screens follow the container's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool searchFoundNothing() const;
    bool applicationsScreenShown() const;
    void placeHint(ViewFillLayout& layout, int state);
    void showWithNotification(ViewFillLayout& layout, QWidget* screen);
    template <typename Screen> Screen* release(QPointer<Screen>& screen);

    QPointer<QWidget> m_view;
    QPointer<ApplicationsVC> m_controller;
    QPointer<QWidget> m_appDependenciesVC;
    QPointer<QWidget> m_appDepExtensionsVC;
    QPointer<QWidget> m_accessUserFolderVC;
    QPointer<DragAndDropHintViewController> m_dragAndDropHintVC;
    QPointer<DependenciesScanningStateViewController> m_scanningStateVC;
    QPointer<NoAppsFoundForSearchQueryVC> m_noAppsFoundForSearchQueryVC;
    QPointer<DependenciesEmptySelectionStateViewController> m_emptySelectionStateVC;
    QPointer<DependenciesScanResultsViewController> m_scanResultsVC;
    bool m_shouldShowScanningState = true;
    bool m_shouldShowEmptySelectionState = true;
    bool m_shouldShowGrantAccess = false;
    bool m_shouldShowExtensions = false;
    bool m_shouldShowScanResults = true;
    bool m_scanningStateVisible = false;
    bool m_emptySelectionStateVisible = false;
    bool m_scanResultsVisible = false;
    bool m_isUpdatingState = false;
};
