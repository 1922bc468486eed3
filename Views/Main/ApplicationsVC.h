#pragma once

#include "Views/Main/AppsListVCHost.h"
#include "Views/Main/AppsListVCProtocol.h"
#include "Views/Dialogs/OverlayVC.h"
#include "Views/Main/BottomBarProtocol.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Platform {
class Timer;
}

class AccessUserFolderVC;
class AppDependenciesContainerController;
class AppDepExtensionsVC;
class AppDependenciesVC;
class AppsListVC;
class ConcurrentSelectionAlertManager;
class BottomBarVC;
class DragAndDropRemoveDialogInfo;
class DropAppToUninstallView;
class SelectedFilesVC;
class SelectedFilesVCPresenterFromApp;
class SpecificRemoveInfo;
class SplitViewWithDivider;
class ToolBarVC;

// The one screen of the main window: the tool bar along the top, the split
// view with the applications list on the left and the right-hand pane on
// the right, the bottom bar along the bottom. It tells the right-hand pane
// what to show, keeps the screen state (0 applications, 1 leftovers, 2
// extensions) and decides when the knowledge-base-updated sheet is shown.
// Main thread only.
class ApplicationsVC : public QWidget,
                       public AppsListVCHost,
                       public AppsListVCProtocol,
                       public BottomBarProtocol,
                       public OverlayVCDelegate {
    Q_OBJECT

public:
    static constexpr int kToolBarHeight = 40;
    static constexpr int kBottomBarHeight = 60;
    static constexpr int kListWidth = 380;

    explicit ApplicationsVC(QWidget* parent = nullptr);
    ~ApplicationsVC() override;

    unsigned screenState() const override { return m_screenState; }
    // Only the applications list changes it.
    void setScreenState(unsigned state) override;
    void onScreenStateUpdateFinished() override;
    void onScanStarted() override;
    void onScanFinished() override;
    void appsListVCSelectedAppItem(
        AppsListVC* list, const std::shared_ptr<AppsListEntry>& item, int filterState, bool isLeftover) override;
    void bottomBarRemoveButtonPressed(BottomBarVC* bar, QObject* sender) override;
    void showAppDepExtensionsVC() override;
    void removeAppDepExtensionsVC() override;
    void updateAppDepExtensionsVCWithGroup(const std::shared_ptr<GenericExtGroup>& group) override;
    void selectAllItemsInExtensionsPane() override;
    AppDepExtensionsVC* appDepExtensionsVC() const { return m_appDepExtensionsVC; }
    // The group chosen in the extension groups list; none before.
    const std::shared_ptr<GenericExtGroup>& shownExtGroup() const { return m_shownExtGroup; }
    void updateRemoveStatus() override;
    void tryToShowRecommendationsAfterSomeDelay() override;
    // The one gate of selections that may take files other applications
    // share; its sheets hang from the main window.
    ConcurrentSelectionAlertManager* concurrentSelectionAlertManager() override
    {
        return m_concurrentSelectionAlertManager.get();
    }

    // An application group whose folder holds system applications or
    // applications of the skip list was selected: the folder itself stays.
    void showFolderWillNotBeRemovedAlertForGroup(const std::shared_ptr<AppsGroupItem>& group) override;
    void toggleQuickLookForPaths(const QStringList& paths) override;

    void showScanResults();
    void hideScanResults();
    bool scanResultsVisible() const;

    // The review before removal slides in over the split view; the
    // completion hears whether it was shown (not while one is shown).
    void showSelectedFilesVCWithSpecificRemoveInfo(
        const std::shared_ptr<SpecificRemoveInfo>& info, std::function<void(bool)> completion);
    // The list's rows (their one-click "Uninstall") open it through the host.
    void showSelectedFilesVCWithSpecificRemoveInfo(const std::shared_ptr<SpecificRemoveInfo>& info) override
    {
        showSelectedFilesVCWithSpecificRemoveInfo(info, {});
    }
    void showSelectedFilesVCWithDragAndDropInfo(
        const std::shared_ptr<DragAndDropRemoveDialogInfo>& info, bool animated, std::function<void(bool)> completion);
    void forcedShowSelectedFilesVCWithSpecificRemoveInfo(
        const std::shared_ptr<SpecificRemoveInfo>& info, std::function<void(bool)> completion);
    // Closes the review-before-removal screen; unless forced, only when it
    // agrees. Answers whether it closed.
    bool hideAndRemoveSelectedViewForced(bool forced);
    bool isRemoveSelectedFilesViewVisible() const { return m_removeDialogVC != nullptr; }
    SelectedFilesVC* selectedFilesVC() const { return m_removeDialogVC; }
    const std::shared_ptr<SelectedFilesVCPresenterFromApp>& removeDialogVCPresenter() const
    {
        return m_removeDialogVCPresenter;
    }

    // A knowledge-base update arrived: offers a rescan, or owes the offer
    // until the review screen closes.
    void onKnowledgeBaseUpdatedNotify();
    bool needShowAlertAboutKnowledgeBaseUpdated() const { return m_needShowAlertAboutKnowledgeBaseUpdated; }
    void showApplicationsFromRequestRescanNotification();
    void updateShouldShowEmptySelectionState();

    // A guided-tour page covers the screen.
    bool isOverlayVisible() const { return m_overlayVC && m_overlayVC->isVisibleForUser(); }
    // The page becomes the screen's overlay and comes up over the window,
    // in place of one shown before.
    void showOverlayVC(const std::shared_ptr<OverlayVC>& overlay, bool animated);
    const std::shared_ptr<OverlayVC>& overlayVC() const { return m_overlayVC; }
    void overlayVCWillBeShown(OverlayVC* overlay) override;
    void overlayVCWasClosed(OverlayVC* overlay) override;
    DropAppToUninstallView* dropAppToUninstallView() const { return m_dropAppToUninstallView; }

    // A fresh guided tour from its first slide (the Help menu's command),
    // while the applications list shows and nothing covers the screen.
    void showHowToUseAppOverlay();
    // The tour by itself, once ever: with delay 3.1 s later, with the time
    // check only once the scan has run 3 s.
    void showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(bool delay, bool timeCheck);
    static constexpr double kHowToUseAppOverlayDelay = 3.1;
    static constexpr double kHowToUseAppOverlayMinimumScanTime = 3;
    // On the views' clock.
    double scanStartTime() const { return m_scanStartTime; }
    QWidget* getRightPanelForOverlay() const { return m_appsDependenciesContainer; }
    // The summary of the right-hand pane while it shows; none otherwise.
    QWidget* getShowResultsViewForOverlay() const;

    // The Home-folder screen in the right-hand pane while the home folder
    // cannot be read; once it can, the screen goes and a rescan owed runs.
    void updateRequestAccessUserFolderView();
    AccessUserFolderVC* accessUserFolderVC() const;
    void requestUserFolderAccess(std::function<void(bool granted)> completion) override;

    AppsListVC* appsListVC() const { return m_appsListVC; }
    AppDependenciesVC* appDependenciesVC() const { return m_appDependenciesVC; }
    ToolBarVC* toolBarVC() const { return m_toolBarVC; }
    BottomBarVC* bottomBarVC() const { return m_bottomBarVC; }
    SplitViewWithDivider* splitView() const { return m_splitView; }
    QWidget* appsDependenciesContainer() const { return m_appsDependenciesContainer; }
    AppDependenciesContainerController* dependenciesDisplayController() const
    {
        return m_dependenciesContainerController.get();
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void awakeFromNib();
    void addApplicationsViews();
    void layoutBars();
    void addAccessUserFolderView();
    void removeAccessUserFolderView();

    SplitViewWithDivider* m_splitView = nullptr;
    QWidget* m_appsListContainer = nullptr;
    QWidget* m_appsDependenciesContainer = nullptr;
    AppsListVC* m_appsListVC = nullptr;
    AppDependenciesVC* m_appDependenciesVC = nullptr;
    ToolBarVC* m_toolBarVC = nullptr;
    BottomBarVC* m_bottomBarVC = nullptr;
    AppDepExtensionsVC* m_appDepExtensionsVC = nullptr;
    SelectedFilesVC* m_removeDialogVC = nullptr;
    std::shared_ptr<SelectedFilesVCPresenterFromApp> m_removeDialogVCPresenter;
    QWidget* m_clipView = nullptr;
    DropAppToUninstallView* m_dropAppToUninstallView = nullptr;
    std::unique_ptr<AppDependenciesContainerController> m_dependenciesContainerController;
    std::unique_ptr<ConcurrentSelectionAlertManager> m_concurrentSelectionAlertManager;
    std::shared_ptr<OverlayVC> m_overlayVC;
    QPointer<AccessUserFolderVC> m_accessUserFolderVC;
    bool m_needRescanWhenUserFolderAccessible = false;
    // The tour's delayed tries, one per scan started.
    QList<std::shared_ptr<Platform::Timer>> m_howToUseAppOverlayTimers;
    std::shared_ptr<GenericExtGroup> m_shownExtGroup;
    unsigned m_screenState = 0;
    double m_scanStartTime = 0;
    bool m_needShowAlertAboutKnowledgeBaseUpdated = false;
    bool m_isInited = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
