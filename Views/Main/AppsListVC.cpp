/*
 * Builds the list pane and keeps it in step with the model, the notifications and the category
 * switch. Model changes come in through ListForwarder, are held together by updateAppsTableView
 * and go out as a notification that the container data changed, whose observer here sorts and
 * filters the list again. Screen changes go through the category switch, which calls back
 * onCategorySwitch: the scroll position is saved, the host gets its new state, and the list or the
 * extensions view is shown. The widgets must exist before awakeFromNib makes the controllers that
 * work on them.
 */
#include "Views/Main/AppsListVC.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Model/AppsList/AddAppsOperation.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListListener.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Extensions/ExtManager.h"
#include "Views/Details/AppListExtensionsVC.h"
#include "Model/Removal/TrashManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/CategorySwitch/CategorySwitch.h"
#include "Views/Controls/ColoredView.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Main/AppsListVCHost.h"
#include "Views/Main/AppsListView.h"
#include "Views/Texts/AppsListLocalizable.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

const QColor SearchTextColor(156, 158, 164);
// How long the list stays unchanged before the list not shown is sorted.
constexpr int SortAheadDelayMilliseconds = 250;

} // namespace

// The lists hold their listener weakly; this one reaches the controller
// while it exists.
class AppsListVC::ListForwarder : public AppsListListener {
public:
    explicit ListForwarder(AppsListVC* controller)
        : m_controller(controller)
    {
    }
    void onAppsListChanged(const std::shared_ptr<AppsList>&) override
    {
        if (m_controller)
            m_controller->updateAppsTableView();
    }
    // Single additions and removals cause no reload of their own; the list follows the two
    // callbacks that have a body.
    void onAddedItem(const std::shared_ptr<AppsListEntry>&, const std::shared_ptr<AppsList>&) override { }
    void onRemovedItem(const std::shared_ptr<AppsListEntry>&, const std::shared_ptr<AppsList>&) override { }
    void onRemoveListChangedForList(const std::shared_ptr<AppsList>&) override
    {
        if (m_controller)
            m_controller->reloadAfterSelectionChange();
    }

private:
    // Turns null when the widget is destroyed, so a late callback finds no controller instead of a
    // dangling one.
    QPointer<AppsListVC> m_controller;
};

AppsListVC::AppsListVC(AppsListVCHost* host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_listListener(std::make_shared<ListForwarder>(this))
{
    buildViews();
    awakeFromNib();
}

AppsListVC::~AppsListVC()
{
    // The observer blocks capture a plain this, so they have to be gone before the members they
    // use.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    if (m_pendingTableUpdate)
        m_pendingTableUpdate->cancel();
    // The switch is a child widget, deleted by the QWidget destructor after this class's part is
    // gone; without this it could still call back into it.
    if (m_switchVC)
        m_switchVC->setDelegate(nullptr);
    // The controllers go before the outline they serve.
    m_contextMenuController.reset();
    m_dataDisplayController.reset();
}

void AppsListVC::buildViews()
{
    m_appsListView = new AppsListView(this);
    m_switchViewContainer = new QWidget(m_appsListView);
    m_searchBar = new QWidget(m_appsListView);
    m_searchTextField = new QLineEdit(m_searchBar);
    m_clearSearchTextButton = new QToolButton(m_searchBar);
    m_clearSearchTextButton->setText(QStringLiteral("\u2715"));
    m_clearSearchTextButton->setAutoRaise(true);
    m_clearSearchTextButton->setFocusPolicy(Qt::NoFocus);
    m_filterButton = new AppsListFilterCustomButton(m_searchBar);
    m_sortButton = new AppsListFilterCustomButton(m_searchBar);
    for (AppsListFilterCustomButton* button : { m_filterButton, m_sortButton }) {
        button->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12));
        button->setFocusPolicy(Qt::NoFocus);
        button->awakeFromNib();
    }
    m_sortByImageView = new QLabel(m_searchBar);
    m_sortByImageView->setText(QStringLiteral("\u25BE"));
    m_progressIndicator = new SpinningProgressIndicator(m_searchBar, 16);
    m_progressIndicator->hide();
    m_searchSeparator = new ColoredView(m_appsListView);
    m_appContainersOutlineView = new AppsListOutlineView(m_appsListView);
    // A button whose title changes asks its parent for a new layout.
    m_searchBar->installEventFilter(this);

    m_selectionNoticeTimer = new QTimer(this);
    m_selectionNoticeTimer->setSingleShot(true);
    // Zero means the next turn of the event loop, and starting the timer again before it fires
    // still gives one call.
    m_selectionNoticeTimer->setInterval(0);
    connect(m_selectionNoticeTimer, &QTimer::timeout, this, [this] { tellDelegateOfSelection(); });
    m_sortAheadTimer = new QTimer(this);
    // Starting it again while it counts begins the 250 ms anew, so a run of presentations leads to
    // one sort after the last of them.
    m_sortAheadTimer->setSingleShot(true);
    m_sortAheadTimer->setInterval(SortAheadDelayMilliseconds);
    connect(m_sortAheadTimer, &QTimer::timeout, this, [this] { sortOtherListAhead(); });

    // textEdited comes from the user's typing and not from clear() or setText(), so emptying the
    // field in switchToList starts no search of its own.
    connect(m_searchTextField, &QLineEdit::textEdited, this, [this] { onSearchControlDidChanged(); });
    connect(m_clearSearchTextButton, &QToolButton::clicked, this, [this] { clearSearchTextPressed(); });
    // The menu controllers are made later, in awakeFromNib; the lambdas look them up at the click,
    // not now.
    connect(m_sortButton, &QAbstractButton::clicked, this,
        [this] { m_sortMenuController->showSortMenuRelativeToButton(m_sortButton); });
    connect(m_filterButton, &QAbstractButton::clicked, this, [this] { m_filterController->showContextMenu(); });
}

void AppsListVC::awakeFromNib()
{
    // A second run would add every observer again and replace the controllers, so later calls do
    // nothing.
    if (!m_awakeFromNibInitially)
        return;
    using Ids = UIAccessibilityID;
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_progressIndicator, Ids::indicatorSizeCalculion());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_searchTextField, Ids::textFieldSearch());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_clearSearchTextButton, Ids::buttonClearSearch());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_appContainersOutlineView, Ids::tableViewAppsList());

    m_awakeFromNibInitially = false;
    m_needToSelectFirstItemIfNothingSelected = false;
    m_appsListView->setShouldRenderDashInTop(true);

    QPalette palette = m_searchTextField->palette();
    palette.setColor(QPalette::Text, SearchTextColor);
    palette.setColor(QPalette::PlaceholderText, SearchTextColor);
    m_searchTextField->setPalette(palette);
    m_searchTextField->setPlaceholderText(AppsListLocalizable::searchFieldPlaceholder());
    m_searchTextField->setFont(FontsFactory::systemFontOfSize(13));
    m_searchTextField->setFrame(false);
    m_searchTextField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_clearSearchTextButton->hide();

    m_switchVC = new CategorySwitch(m_switchViewContainer);
    m_switchVC->setDelegate(this);
    m_switchVC->setGeometry(m_switchViewContainer->rect());

    if (m_host) {
        m_host->setScreenState(0);
        m_host->updateRemoveStatus();
    }
    RecommendationsManager::sharedManager().setLeftoversTabActive(false);
    // Start-up counts as an update, so the first changes of the scan are held for the interval too
    // instead of reloading at once.
    m_lastTableUpdate = QDateTime::currentDateTimeUtc();

    const auto manager = AppsListManager::GetInstance();
    // One forwarder serves both lists, so a change in the list not shown leads to an update as
    // well. m_listListener is what keeps it alive.
    manager->getList()->setListener(m_listListener);
    manager->getLeftovers()->setListener(m_listListener);

    m_appContainersOutlineView->setBackgroundColor(NSColorExtra::commonTableviewBackgroundColor().toQColor());
    m_appContainersOutlineView->setGridColor(QColor());

    observeNotifications();
    m_appsFilterState = AppsListFilter::All;
    m_leftoverFilterState = AppsListFilter::All;

    m_contextMenuController = std::make_unique<AppsListContextMenuController>(this);
    m_sortMenuController = std::make_unique<AppsListSortController>(this, m_sortButton, m_sortByImageView);
    m_filterController = std::make_unique<AppsListFilterController>(this, m_filterButton);
    m_dataDisplayController = std::make_unique<AppsListDataDisplayController>(this, m_appContainersOutlineView);
    m_sortMenuController->updateSortButtonTitle();
    m_filterController->updateFilterButtonTitle();

    // The scan starts after the listener, the observers and the controllers are in place, so that
    // none of its changes comes before there is something to receive it.
    manager->rescan();
    ExtManager::sharedManager();

    m_searchSeparator->setBackgoundColor(NSColorExtra::bottomBarSeparatorColor());
    layoutViews();
    // A switch without animation completes at once and tells this
    // controller, so it comes once everything it touches exists.
    m_switchVC->showType(CategorySwitchApps, false, {});
}

void AppsListVC::observeNotifications()
{
    auto& center = Platform::NotificationCenter::defaultCenter();
    const auto observe = [&](const QString& name, std::function<void(const Platform::Notification&)> block) {
        // All blocks are registered under the same token, so the one removeObserver call in the
        // destructor takes them all away.
        center.addObserver(m_observerToken, name, std::move(block));
    };
    // This is where held-back list changes end up, since updateTableViewAndSendNotification posts
    // this very notification. Presenting the list must therefore not post it again, or the two
    // would call each other without end.
    observe(AppNotification::ContainerDataChangedNotificationName(),
        [this](const Platform::Notification&) { updateSortingWithCurrentFilters(); });
    observe(AppNotification::LargeAndOldFilterChangedNotificationName(), [this](const Platform::Notification&) {
        // The limits of this filter matter to the list only while the filter is on; otherwise the
        // reload is spared.
        if (filterState() == AppsListFilter::LargeAndOld)
            updateSortingWithCurrentFilters();
    });
    observe(AppNotification::FindInActiveViewNotificationName(),
        [this](const Platform::Notification&) { m_searchTextField->setFocus(Qt::ShortcutFocusReason); });
    observe(AppNotification::KeyPressedNotificationName(),
        [this](const Platform::Notification& notification) { keyPressed(notification); });
    observe(
        AppNotification::RevealInFinderNotificationName(), [this](const Platform::Notification&) { revealInFinder(); });
    observe(AppNotification::GetInfoNotificationName(), [this](const Platform::Notification&) { getInfo(); });
    observe(AppNotification::PrepareForRescanNotificationName(),
        [this](const Platform::Notification&) { prepareForRescan(); });
    observe(AppNotification::ScanFinishedNotificationName(), [this](const Platform::Notification&) { scanFinished(); });
    observe(AppNotification::ScanSearchStartedNotificationName(),
        [this](const Platform::Notification&) { startMakingViewsAhead(); });
    observe(AddAppsOperation::TurnOnSelectedFilterAndSelectRowForFileNotificationName(),
        [this](const Platform::Notification& notification) { turnOnSelectedFilterAndSelectRowForFile(notification); });
    observe(
        QStringLiteral("ShowAndSelectLeftovers"), [this](const Platform::Notification&) { showAndSelectLeftovers(); });
    observe(AppNotification::ItemSelectionChangedNotificationName(), [this](const Platform::Notification&) {
        // 6 is the order by selection, where a changed selection can move rows; with the other
        // orders this notification leaves the list as it is.
        if (currentSortTypeForSortMenu() == 6)
            updateSortingWithCurrentFilters();
    });
}

bool AppsListVC::eventFilter(QObject* watched, QEvent* event)
{
    // No QLayout manages the bar, so its children keep their old places until layoutViews reads
    // the new size hints. The event is still passed on afterwards.
    if (watched == m_searchBar && event->type() == QEvent::LayoutRequest)
        layoutViews();
    return QWidget::eventFilter(watched, event);
}

void AppsListVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void AppsListVC::layoutViews()
{
    const int width = this->width();
    m_appsListView->setGeometry(rect());
    m_switchViewContainer->setGeometry(0, 0, width, CategorySwitch::Height);
    if (m_switchVC)
        m_switchVC->setGeometry(m_switchViewContainer->rect());
    m_searchBar->setGeometry(0, CategorySwitch::Height, width, SearchBarHeight - 1);
    const int barHeight = m_searchBar->height();
    const QSize sort = m_sortButton->sizeHint();
    const QSize filter = m_filterButton->sizeHint();
    // The bar is filled from the right, and right is the edge still free. With a width of 400, a
    // sort button 60 wide and a filter button 50 wide, the arrow starts at 382, the sort button at
    // 320, the filter button at 264, the progress indicator at 242 and the clear button at 220.
    // The search field gets the rest, from 12 to 220.
    int right = width - 8;
    m_sortByImageView->setGeometry(right - 10, 0, 10, barHeight);
    right -= 12;
    m_sortButton->setGeometry(right - sort.width(), (barHeight - sort.height()) / 2, sort.width(), sort.height());
    right -= sort.width() + 6;
    m_filterButton->setGeometry(
        right - filter.width(), (barHeight - filter.height()) / 2, filter.width(), filter.height());
    right -= filter.width() + 6;
    m_progressIndicator->setGeometry(right - 16, (barHeight - 16) / 2, 16, 16);
    right -= 20;
    m_clearSearchTextButton->setGeometry(right - 18, (barHeight - 18) / 2, 18, 18);
    // In a narrow pane the rest can be less than nothing; the width then stays at 0.
    m_searchTextField->setGeometry(12, 2, std::max(right - 18 - 12, 0), barHeight - 4);
    m_searchSeparator->setGeometry(0, AppsListView::DashBottom - 1, width, 1);
    const int outlineTop = AppsListView::DashBottom;
    m_appContainersOutlineView->setGeometry(0, outlineTop, width, std::max(height() - outlineTop, 0));
    // The extensions view takes all the room below the switch and so overlaps the search bar and
    // the outline. It does not exist before the first visit.
    if (m_appListExtVC)
        m_appListExtVC->setGeometry(0, CategorySwitch::Height, width, std::max(height() - CategorySwitch::Height, 0));
}

// ---- Screens ---------------------------------------------------------------

void AppsListVC::showScreenState(unsigned state, Completion completion)
{
    showScreenState(state, true, std::move(completion));
}

void AppsListVC::showScreenState(unsigned state, bool animated, Completion completion)
{
    // The state is not set here: onCategorySwitch does that when the switch reports its new type.
    // A state above 2 is turned into type 0, the applications. Without a host there is nothing to
    // compare with, so the switch is asked each time.
    if (!m_host || state != m_host->screenState()) {
        m_switchVC->showType(convertToSwitcherElementTypeFromScreenState(state), animated, std::move(completion));
        return;
    }
    // Already on that screen, the completion runs before this method returns, so callers must not
    // count on a later turn.
    if (completion)
        completion(true);
}

CategorySwitchInterface* AppsListVC::activeSwitch() const
{
    return m_switchVC;
}

bool AppsListVC::isApplicationsOnScreen() const
{
    // States 0, 1 and 2 stand for the applications, the leftovers and the extensions. Without a
    // host none of the three tests holds.
    return m_host && m_host->screenState() == 0;
}

bool AppsListVC::isLeftoversOnScreen() const
{
    return m_host && m_host->screenState() == 1;
}

bool AppsListVC::isExtensionsOnScreen() const
{
    return m_host && m_host->screenState() == 2;
}

void AppsListVC::showExtensionGroup(const std::shared_ptr<GenericExtGroup>& group)
{
    if (m_appListExtVC)
        m_appListExtVC->showExtensionGroup(group);
}

void AppsListVC::onScanResultInfoViewSelectedForShowScreenState(unsigned screenState)
{
    showScreenState(screenState, true, [this, screenState](bool shown) {
        // The item is looked up when the switch is done and not when it is asked, because until
        // then the presenter may still hold the list of the screen being left.
        if (shown && screenState == 0)
            updateContentWithSelectItem(m_contentPresenter.firstFilteredAppItem());
    });
}

void AppsListVC::onCategorySwitch(CategorySwitchInterface*, unsigned selectedType)
{
    // The offset is kept per screen, so it has to be saved before the host's state changes;
    // afterwards it would land in the new screen's place.
    saveScrollPosition();
    if (m_host)
        m_host->setScreenState(convertToScreenStateFromSwitcherElementType(selectedType));
    if (selectedType == CategorySwitchExtensions) {
        switchToExtensions();
    } else {
        // The new list shows first; the right-hand pane follows on the next
        // turn, as after a search.
        const bool deferred = std::exchange(m_deferSelectionNotice, true);
        switchToList(selectedType);
        // Puts back the earlier value rather than false, so a switch made while notices were
        // already being deferred leaves them deferred.
        m_deferSelectionNotice = deferred;
    }
    if (m_host) {
        m_host->updateRemoveStatus();
        m_host->onScreenStateUpdateFinished();
    }
    // Comes last because the outline needs the new list's rows before it can scroll to an offset
    // among them.
    restoreScrollPositionIfNoSelected();
}

void AppsListVC::switchToExtensions()
{
    const bool firstVisit = !m_appListExtVC;
    if (firstVisit)
        m_appListExtVC = new AppListExtensionsVC(m_host, this);
    m_appListExtVC->show();
    m_appListExtVC->raise();
    // A view just made has no place yet, and layoutViews skipped it while the pointer was null.
    layoutViews();
    // The keyboard goes to the extensions table on the first visit only; coming back does not move
    // it there again.
    if (firstVisit)
        m_appListExtVC->makeTableViewFirstResponder();
    m_searchTextField->hide();
    m_clearSearchTextButton->hide();
    // Paired with removeAppDepExtensionsVC in switchToList: what is put up here is taken down when
    // a list returns.
    if (m_host)
        m_host->showAppDepExtensionsVC();
}

void AppsListVC::switchToList(unsigned type)
{
    // The search does not carry over to the other list. The field is emptied before the
    // presentation below, so that this one already works without the old query.
    m_searchTextField->clear();
    m_clearSearchTextButton->hide();
    // Among the leftovers the first item is to be selected when none is; the applications may stay
    // without a selection.
    m_needToSelectFirstItemIfNothingSelected = type == CategorySwitchRemains;
    if (m_appListExtVC)
        m_appListExtVC->hide();
    m_searchTextField->show();
    if (m_host)
        m_host->removeAppDepExtensionsVC();
    RecommendationsManager::sharedManager().setLeftoversTabActive(type == CategorySwitchRemains);
    if (type == CategorySwitchRemains)
        Platform::NotificationCenter::defaultCenter().post(
            QStringLiteral("HideRecommendationWithType"), QVariantMap { { QStringLiteral("type"), 2 } });
    // Back on a list it showed, unchanged since, the order stays.
    updateSortingWithCurrentFilters(AppsListContentPresenter::Order::KeepIfUnchanged);
    // Each list has a filter of its own, so the title can change with the screen even though
    // nobody chose a filter.
    m_filterController->updateFilterButtonTitle();
    // Brings a selected item into view. With none selected, restoreScrollPositionIfNoSelected does
    // its part at the end of onCategorySwitch, so the two do not compete for the scroll position.
    if (const Item selected = getSelectedAppItem())
        m_dataDisplayController->showItem(selected);
}

void AppsListVC::saveScrollPosition()
{
    // currentContentOffset returns a reference, so this assignment stores the offset in the
    // current screen's field.
    currentContentOffset() = m_appContainersOutlineView->visibleRect().top();
}

void AppsListVC::restoreScrollPositionIfNoSelected()
{
    if (!getSelectedAppItem())
        m_appContainersOutlineView->scrollToPoint(currentContentOffset());
}

// ---- Model notifications ------------------------------------------------------

void AppsListVC::updateAppsTableView()
{
    // Changes come in bursts while a scan runs: the list reloads at most
    // once per interval, and the last change of a burst shows at its end.
    if (m_pendingTableUpdate)
        return;
    // With an interval of 1 s and the last update 300 ms ago, since is 300 and the work is set for
    // 0.7 s from now. Changes arriving before then return at the check above and are shown by that
    // same update. Without a valid last time, since equals the interval and the list updates at
    // once.
    const qint64 interval = qint64(m_tableUpdateInterval * 1000);
    const qint64 since
        = m_lastTableUpdate.isValid() ? m_lastTableUpdate.msecsTo(QDateTime::currentDateTimeUtc()) : interval;
    if (since >= interval) {
        updateTableViewAndSendNotification();
        return;
    }
    // The queue may run the work after the controller is gone, so it holds a guarded pointer and
    // not this.
    QPointer<AppsListVC> self(this);
    m_pendingTableUpdate = Platform::DispatchQueue::main()->after(double(interval - since) / 1000.0, [self] {
        // A timer may come a little early: the interval is checked again.
        if (!self)
            return;
        // Must be cleared before the next call: updateAppsTableView returns as long as an update
        // is pending, and the list would stop following its changes.
        self->m_pendingTableUpdate = nullptr;
        self->updateAppsTableView();
    });
}

void AppsListVC::updateTableViewAndSendNotification()
{
    // scanFinished can come here directly while an update is still waiting; that one is dropped,
    // or the list would reload a second time for the same changes.
    if (const auto pending = std::exchange(m_pendingTableUpdate, nullptr))
        pending->cancel();
    checkListGlobalStatus();
    AppNotification::CreateContainerDataChangedNotification();
    // Taken after the notification, so the time spent by observers that run during the post does
    // not shorten the pause before the next update.
    m_lastTableUpdate = QDateTime::currentDateTimeUtc();
}

void AppsListVC::checkListGlobalStatus()
{
    const auto list = currentAppList();
    // While applications of the shown list still search for their files, the method ends here and
    // the recommendations wait. The progress indicator starts only if the user's folder is
    // accessible; if not, it is left as it was. A null list counts as not searching.
    if (list && list->isHasAppsThatSearchDependencies()) {
        if (DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue()) {
            m_progressIndicator->show();
            m_progressIndicator->startAnimation();
        }
        return;
    }
    m_progressIndicator->hide();
    m_progressIndicator->stopAnimation();
    const auto applications = AppsListManager::GetInstance()->getList();
    // Asks the applications list whichever screen is shown, so finished leftovers can bring up the
    // recommendations too, but not before there are applications.
    if (m_host && !applications->getAppsWithSort(SortType::Unsorted).empty())
        m_host->tryToShowRecommendationsAfterSomeDelay();
}

void AppsListVC::prepareForRescan()
{
    // Rows drawn after the rescan then get fresh icons, not those remembered from before it.
    AppicationCellView::forgetIcons();
    if (m_host)
        m_host->onScanStarted();
    // An empty list has nothing to show deselected.
    if (m_dataDisplayController->isApplicationsListEmpty())
        setSelectedAppItem(nullptr);
    else
        deselectAllItems();
}

void AppsListVC::startMakingViewsAhead()
{
    // Only before the first list: later reloads take the views of the last.
    // The scan's deliveries come between them.
    if (m_hasShownApplications)
        return;
    // The lambda is the condition for going on: once the first list has been shown, making further
    // views ahead has no more use.
    m_dataDisplayController->makeViewsAhead(
        m_dataDisplayController->viewsOfFirstRows(), [this] { return !m_hasShownApplications; });
}

void AppsListVC::scanFinished()
{
    if (m_host)
        m_host->onScanFinished();
    // The scan's last changes, within the interval like every other, unless
    // no application was shown yet: then the list shows at once.
    if (m_hasShownApplications)
        updateAppsTableView();
    else
        updateTableViewAndSendNotification();
}

void AppsListVC::turnOnSelectedFilterAndSelectRowForFile(const Platform::Notification& notification)
{
    // With at least one file selected, the Selected filter is turned on; otherwise the list is
    // only presented again. Either way this comes before the row is selected, since the item needs
    // a row in the presented list.
    if (TrashManager::sharedInstance()->countOfSelectedItems() >= 1)
        m_filterController->setFilterState(AppsListFilter::Selected);
    else
        updateSortingWithCurrentFilters();
    // A notification without an item, or with one of another type, gives a null pointer here,
    // which is passed on as it is.
    const auto item = notification.userInfo.value(QStringLiteral("item")).value<std::shared_ptr<AppsListEntry>>();
    m_dataDisplayController->selectAndShowItem(item);
}

void AppsListVC::showAndSelectLeftovers()
{
    QPointer<AppsListVC> self(this);
    // An animated switch can finish after the controller is gone, hence the guarded pointer. The
    // leftovers are selected only if the switch reports success; otherwise the selection would
    // fall on a screen that did not come up.
    m_switchVC->showType(CategorySwitchRemains, true, [self](bool shown) {
        if (self && shown)
            self->selectAllLeftovers();
    });
}

