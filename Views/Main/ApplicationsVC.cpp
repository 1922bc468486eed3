#include "Views/Main/ApplicationsVC.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/ConcurrentSelectionAlertManager.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Main/SplitViewWithDivider.h"
#include "Views/Main/ToolBarVC.h"
#include "Views/Texts/KnowledgeBaseUpdateDialogLocalizable.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcApplications, "brisko.applications-screen")

double secondsSinceReferenceDate()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0;
}

} // namespace

ApplicationsVC::ApplicationsVC(QWidget* parent)
    : QWidget(parent)
{
    awakeFromNib();
}

ApplicationsVC::~ApplicationsVC()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    // The right-hand pane takes a screen it does not show out of its
    // container, so the screens handed to it are deleted here.
    m_dependenciesContainerController.reset();
    delete m_appDependenciesVC;
}

void ApplicationsVC::awakeFromNib()
{
    if (m_isInited)
        return;
    m_isInited = true;
    m_needShowAlertAboutKnowledgeBaseUpdated = false;
    m_concurrentSelectionAlertManager
        = std::make_unique<ConcurrentSelectionAlertManager>([this]() -> QObject* { return window(); });
    m_splitView = new SplitViewWithDivider(this);
    m_appsListContainer = new QWidget(m_splitView);
    m_appsDependenciesContainer = new QWidget(m_splitView);
    m_splitView->addWidget(m_appsListContainer);
    m_splitView->addWidget(m_appsDependenciesContainer);
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 1);
    m_appsListContainer->setMinimumWidth(300);
    m_appsDependenciesContainer->setMinimumWidth(520);

    m_dependenciesContainerController
        = std::make_unique<AppDependenciesContainerController>(m_appsDependenciesContainer);
    m_dependenciesContainerController->setController(this);
    addApplicationsViews();

    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(m_observerToken, AppNotification::KnowledgeBaseUpdatedNotificationName(),
        [this](const Platform::Notification&) { onKnowledgeBaseUpdatedNotify(); });
    center.addObserver(m_observerToken, AppNotification::ShowApplicationsAndRescanNotificationName(),
        [this](const Platform::Notification&) { showApplicationsFromRequestRescanNotification(); });
    m_dependenciesContainerController->setShouldShowGrantAccess(false);
}

void ApplicationsVC::addApplicationsViews()
{
    // The list tells the pane and the bars from its first moment on.
    m_appDependenciesVC = new AppDependenciesVC(m_appsDependenciesContainer);
    m_appDependenciesVC->hide();
    m_toolBarVC = new ToolBarVC(this);
    m_bottomBarVC = new BottomBarVC(this);
    m_appsListVC = new AppsListVC(this, m_appsListContainer);
    m_appsListVC->setDelegate(this);

    auto* listLayout = new QVBoxLayout(m_appsListContainer);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_appsListVC);
    m_appDependenciesVC->setController(this);
    m_dependenciesContainerController->setAppDependenciesVC(m_appDependenciesVC);
    m_dependenciesContainerController->updateAsync();

    m_toolBarVC->setController(this);
    m_toolBarVC->setSwitchVC(m_appsListVC->activeSwitch());
    m_bottomBarVC->setDelegate(this);
    m_bottomBarVC->setController(this);
    layoutBars();
}

void ApplicationsVC::layoutBars()
{
    m_toolBarVC->setGeometry(0, 0, width(), kToolBarHeight);
    m_bottomBarVC->setGeometry(0, height() - kBottomBarHeight, width(), kBottomBarHeight);
    const QRect split(0, kToolBarHeight, width(), qMax(0, height() - kToolBarHeight - kBottomBarHeight));
    const bool first = m_splitView->geometry().width() <= 0 || m_splitView->sizes().value(0) <= 0;
    m_splitView->setGeometry(split);
    if (first)
        m_splitView->setSizes({ kListWidth, qMax(0, split.width() - kListWidth - 1) });
    m_toolBarVC->raise();
    m_bottomBarVC->raise();
}

void ApplicationsVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBars();
}

void ApplicationsVC::setScreenState(unsigned state)
{
    const bool changed = state != m_screenState;
    m_screenState = state;
    if (changed)
        showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(false, true);
}

void ApplicationsVC::onScreenStateUpdateFinished()
{
    updateShouldShowEmptySelectionState();
}

void ApplicationsVC::onScanStarted()
{
    m_dependenciesContainerController->setShouldShowScanningState(true);
    m_dependenciesContainerController->setShouldShowScanResults(true);
    m_scanStartTime = secondsSinceReferenceDate();
    showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(true, true);
}

void ApplicationsVC::onScanFinished()
{
    m_dependenciesContainerController->setShouldShowScanningState(false);
    showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(false, false);
}

void ApplicationsVC::appsListVCSelectedAppItem(
    AppsListVC*, const std::shared_ptr<AppsListEntry>& item, int filterState, bool isLeftover)
{
    m_appDependenciesVC->setSelectedAppItem(item, filterState, isLeftover);
    updateShouldShowEmptySelectionState();
    m_dependenciesContainerController->updateStateForced();
}

void ApplicationsVC::updateShouldShowEmptySelectionState()
{
    if (m_screenState == 2)
        m_dependenciesContainerController->setShouldShowEmptySelectionState(true);
    else if (m_screenState < 2)
        m_dependenciesContainerController->setShouldShowEmptySelectionState(!m_appDependenciesVC->selectedAppItem());
}

void ApplicationsVC::bottomBarRemoveButtonPressed(BottomBarVC*, QObject*)
{
    qCInfo(lcApplications) << "The review before removal is not available yet";
}

void ApplicationsVC::showAppDepExtensionsVC()
{
    if (m_appDepExtensionsVC)
        m_dependenciesContainerController->setAppDepExtensionsVC(m_appDepExtensionsVC);
    m_dependenciesContainerController->setShouldShowExtensions(true);
    m_dependenciesContainerController->setShouldShowGrantAccess(false);
}

void ApplicationsVC::removeAppDepExtensionsVC()
{
    m_dependenciesContainerController->setShouldShowExtensions(false);
}

void ApplicationsVC::updateRemoveStatus()
{
    if (m_bottomBarVC)
        m_bottomBarVC->updateRemoveStatus();
}

void ApplicationsVC::tryToShowRecommendationsAfterSomeDelay()
{
    if (m_bottomBarVC)
        m_bottomBarVC->tryToShowRecommendationsAfterSomeDelay();
}

void ApplicationsVC::showScanResults()
{
    m_appsListVC->showScreenState(0, [this](bool shown) {
        if (!shown)
            return;
        m_appsListVC->deselectAllItems();
        m_appDependenciesVC->setSelectedAppItem(nullptr, 0, false);
        updateShouldShowEmptySelectionState();
        m_dependenciesContainerController->setShouldShowScanResults(true);
        m_dependenciesContainerController->updateStateForced();
    });
}

void ApplicationsVC::hideScanResults()
{
    if (scanResultsVisible())
        m_appsListVC->onScanResultInfoViewSelectedForShowScreenState(0);
}

bool ApplicationsVC::scanResultsVisible() const
{
    return m_dependenciesContainerController->scanResultsVisible();
}

bool ApplicationsVC::hideAndRemoveSelectedViewForced(bool forced)
{
    if (!m_removeDialogVC && !forced)
        return false;
    m_splitView->show();
    if (m_removeDialogVC) {
        m_removeDialogVC->deleteLater();
        m_removeDialogVC = nullptr;
    }
    if (m_needShowAlertAboutKnowledgeBaseUpdated)
        onKnowledgeBaseUpdatedNotify();
    m_appsListVC->tryToSelectAllApplicationsAfterCleaning();
    return true;
}

void ApplicationsVC::onKnowledgeBaseUpdatedNotify()
{
    m_needShowAlertAboutKnowledgeBaseUpdated = false;
    if (!window() || !window()->isVisible()
        || !DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue())
        return;
    if (!AppsListManager::GetInstance()->isPossibleToRescan()) {
        m_needShowAlertAboutKnowledgeBaseUpdated = true;
        return;
    }
    const auto alert
        = ColoredAlert::ColoredAlertWithMessageText(KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertTitle(),
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertDefaultButtonTitle(),
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertAlernateButtonTitle(),
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertMessage());
    alert->beginSheetModalForWindow(window(), [alert](long response) {
        if (response == Platform::Alert::DefaultReturn)
            AppsListManager::GetInstance()->rescanForced();
    });
}

void ApplicationsVC::showApplicationsFromRequestRescanNotification()
{
    auto listSwitched = std::make_shared<bool>(false);
    auto reviewClosed = std::make_shared<bool>(!isRemoveSelectedFilesViewVisible());
    auto rescanWhenBoth = [listSwitched, reviewClosed] {
        if (*listSwitched && *reviewClosed)
            AppNotification::CreateStartRescanNotification();
    };
    m_appsListVC->showScreenState(0, [listSwitched, rescanWhenBoth](bool shown) {
        *listSwitched = shown;
        rescanWhenBoth();
    });
    if (isRemoveSelectedFilesViewVisible()) {
        *reviewClosed = hideAndRemoveSelectedViewForced(false);
        rescanWhenBoth();
    }
}

void ApplicationsVC::showHowToUseAppOverlay()
{
    // The guided tour comes with the dialogs; until then there is none to show.
}

void ApplicationsVC::showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(bool, bool) { }
