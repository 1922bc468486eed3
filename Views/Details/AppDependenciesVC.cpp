/*
 * Shows the files that belong to one application or group in an outline, under a band of selection
 * buttons and above an info bar. Choosing an item takes the listener off the old models, puts it
 * on the new ones, asks for sizes and rebuilds the rows. Clicks and keys change the selection in
 * the models, and the buttons and checkboxes ask the alert manager first where shared files
 * matter. The models answer through the listener, which refreshes the buttons or reloads the rows.
 * Application-wide notifications arrive under one observer token, given back in the destructor.
 */
#include "Views/Details/AppDependenciesVC.h"

#include "Core/AppNotification.h"
#include "Core/SizeCalculation.h"
#include "Core/ValueTracker.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependenciesListViewModelListener.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupViewModelListener.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemViewModelListener.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppItemUserListener.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Controls/CustomButtonColorChanger.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Details/AppDependenciesInnerView.h"
#include "Views/Details/AppDependenciesView.h"
#include "Views/Details/ConcurrentSelectionAlertManager.h"
#include "Views/Details/DependenciesImageView.h"
#include "Views/Details/RevealInFinderHiddensAlertWC.h"
#include "Views/Main/AppInfoBarVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QThreadPool>

#include <sys/stat.h>

using Platform::OutlineItem;

namespace {

// The title colour of "Deselect All".
Platform::Color deselectAllColor()
{
    return NSColorExtra::properColorWithRed(0.2745f, 0.5529f, 0.8392f, 1);
}

constexpr double DisabledAlpha = 0.5;

} // namespace

// The controller's face towards the models, which hold their listeners
// weakly (the container) or strongly (the list); it reaches the controller
// while it exists.
class AppDependenciesVC::Listener : public AppItemUserListener, public AppDependenciesListViewModelListener {
public:
    explicit Listener(AppDependenciesVC* controller)
        : m_controller(controller)
    {
    }
    void onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& appItem) override
    {
        if (m_controller)
            m_controller->onAppItemDependenciesChanged(appItem);
    }
    void onListSelectionDidChange(const std::shared_ptr<AppDependenciesList>& list) override
    {
        if (m_controller)
            m_controller->onListSelectionDidChange(list);
    }

private:
    // Turns null by itself when the controller is destroyed, so a late call from a list that still
    // holds the listener is dropped.
    QPointer<AppDependenciesVC> m_controller;
};

AppDependenciesVC::AppDependenciesVC(QWidget* parent)
    : QWidget(parent)
    , m_view(new AppDependenciesView(this))
    , m_listener(std::make_shared<Listener>(this))
{
    // The order matters: awakeFromNib sets titles, a menu and a first empty item on the buttons,
    // the info bar and the outline, so both build steps must have run.
    buildTopButtons();
    buildOutline();
    awakeFromNib();
    // The generic folder and file icons most rows show are drawn ahead, on
    // Qt's own pool (which the application waits for as it ends): drawn when
    // the first application's files came, they took a quarter of its frame.
    QThreadPool::globalInstance()->start([] {
        // The task captures nothing of the controller, so it may still be running after the
        // controller is gone.
        for (const auto kind :
            { Platform::WorkspaceIcons::GenericIcon::Folder, Platform::WorkspaceIcons::GenericIcon::Document })
            Platform::WorkspaceIcons::genericIconImages(kind);
    });
}

AppDependenciesVC::~AppDependenciesVC()
{
    // The observer blocks capture this as a plain pointer, so they have to be taken off before the
    // object goes.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    // Finds the models through m_selectedAppItem, which is still set here. Without this call the
    // list would keep the listener for as long as it lives.
    listenTo(nullptr);
}

const std::shared_ptr<ValueTracker>& AppDependenciesVC::sizeLabelMaxWidthTracker()
{
    // Made on the first call and shared by all callers from then on, also across several
    // controllers.
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createMaxValueTracker();
    return tracker;
}

const std::shared_ptr<ValueTracker>& AppDependenciesVC::openButtonTrailingToCellTracker()
{
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createNewValueTracker();
    return tracker;
}

void AppDependenciesVC::setController(ApplicationsVC* controller)
{
    m_controller = controller;
}

ApplicationsVC* AppDependenciesVC::controller() const
{
    return m_controller;
}

RevealInFinderHiddensAlertWC* AppDependenciesVC::revealInFinderHiddensAlertWC() const
{
    return m_revealInFinderHiddensAlertWC;
}

// ---- Set-up -----------------------------------------------------------------

void AppDependenciesVC::buildTopButtons()
{
    m_selectAllCheckbox = new Platform::Button(m_view);
    // A click toggles the button's own checked flag, but the image comes from updateTopButtons,
    // which takes the state from the models.
    m_selectAllCheckbox->setCheckable(true);
    // A click must not take the keyboard focus from the outline: isActiveOutline needs it there
    // for Return and Space to work. The three buttons below follow the same rule.
    m_selectAllCheckbox->setFocusPolicy(Qt::NoFocus);
    m_selectAllCheckbox->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    connect(m_selectAllCheckbox, &QAbstractButton::clicked, this, [this] { onSelectAllCheckboxWasPressed(); });

    m_btnCompleteRemoval = new SelectAllFilesCustomButton(m_view);
    m_imgCompleteRemoval = new DependenciesImageView(m_view);
    m_btnApplicationReset = new SelectSeviceFilesCustomButton(m_view);
    m_imgApplicationReset = new DependenciesImageView(m_view);
    m_imgApplicationReset->setImage(Platform::Image::named(QStringLiteral("select_service_files")));
    m_btnBackToScanResults = new BackToScanResultsCustomButton(m_view);
    for (CustomButton* button : { m_btnCompleteRemoval, m_btnApplicationReset, m_btnBackToScanResults }) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAlignment(Platform::TextAlignment::Left);
    }
    connect(m_btnCompleteRemoval, &QAbstractButton::clicked, this, [this] { completeRemovalButtonPressed(); });
    connect(m_btnApplicationReset, &QAbstractButton::clicked, this, [this] { applicationResetButtonPressed(); });
    connect(m_btnBackToScanResults, &QAbstractButton::clicked, this, [this] { backToScanResults(); });

    m_innerView = new AppDependenciesInnerView(m_view);
    m_appInfoBarVC = AppInfoBarVC::create(m_view);
}

void AppDependenciesVC::awakeFromNib()
{
    // The body runs once. A second pass would register the observers again and put a second menu
    // in place of the first.
    if (!m_awakeFromNibInitially)
        return;
    m_awakeFromNibInitially = false;
    m_btnApplicationReset->setTitle(AppDependenciesLocalizable::selectServiceFiles());
    m_btnCompleteRemoval->setTitle(AppDependenciesLocalizable::selectAll());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
        m_btnCompleteRemoval, UIAccessibilityID::buttonSelectAll());
    m_btnBackToScanResults->setTitle(AppDependenciesLocalizable::showScanResults());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
        m_btnBackToScanResults, UIAccessibilityID::buttonShowScanResults());
    for (CustomButton* button : { m_btnCompleteRemoval, m_btnApplicationReset, m_btnBackToScanResults })
        button->awakeFromNib();
    updateTopButtons();
    observeNotifications();
    // No item is held yet, so the inner call returns early. What counts is the rest of the method,
    // which puts the buttons in their disabled look and lays out the pane.
    setSelectedAppItem(nullptr, 0, false);

    m_contextMenu = new QMenu(this);
    // The menu is created empty; menuNeedsUpdate gets its turn each time just before it opens.
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(); });
    m_outlineViewDependencies->setMenu(m_contextMenu);
    // No visible grid: the row views draw their own separators.
    m_outlineViewDependencies->setGridColor(QColor());
}

void AppDependenciesVC::observeNotifications()
{
    // Each registration below uses the same token, which lets the destructor end them with one
    // call.
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(m_observerToken, AppNotification::ContainerDataChangedNotificationName(),
        [this](const Platform::Notification&) { onContainerDataChanged(); });
    center.addObserver(m_observerToken, AppNotification::ScanFinishedNotificationName(),
        [this](const Platform::Notification&) { startMakingViewsAhead(); });
    center.addObserver(m_observerToken, AppNotification::RevealInFinderNotificationName(),
        [this](const Platform::Notification&) { revealInFinder(); });
    center.addObserver(m_observerToken, AppNotification::GetInfoNotificationName(),
        [this](const Platform::Notification&) { getInfo(); });
    center.addObserver(m_observerToken, AppNotification::KeyPressedNotificationName(),
        [this](const Platform::Notification& notification) { keyPressed(notification); });
    center.addObserver(m_observerToken, AppNotification::MakeDependenciesViewActiveNotificationName(),
        [this](const Platform::Notification&) { makeOutlineViewActive(); });
    // The cast gives null when the running application object is not a GUI one; the activation
    // signal is then left unconnected.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                onAppDidBecomeActive();
        });
    }
}

// ---- Showing an item --------------------------------------------------------

void AppDependenciesVC::setSelectedAppItem(const std::shared_ptr<AppsListEntry>& item, int, bool isLeftover)
{
    // Returns early when the item is the one already shown. The steps after it run on each call,
    // so passing the same item again still refreshes titles, enabled states and layout.
    setSelectedAppItem(item);
    updateTopButtons();
    m_btnBackToScanResults->setHidden(isLeftover);

    const bool shown = item != nullptr;
    m_selectAllCheckbox->setEnabled(shown);
    m_selectAllCheckbox->setAlphaValue(shown ? 1.0 : DisabledAlpha);
    setButtonEnabled(*m_btnCompleteRemoval, *m_imgCompleteRemoval, shown);

    // Service files: some group that the application does not need to run.
    bool hasServiceFiles = false;
    if (const auto list = item ? item->getDependencies() : nullptr) {
        list->iterateAllDependencyGroupsWithBlock([&](const std::shared_ptr<AppDependencyGroup>& group) {
            // The first hit is kept, and later groups are no longer tested by name. With no list,
            // or with just groups the application needs to run, the value stays false and the
            // reset button is disabled.
            hasServiceFiles = hasServiceFiles || !AppDependencyGroup::IsGroupNeedForExecution(group->getName());
        });
    }
    setButtonEnabled(*m_btnApplicationReset, *m_imgApplicationReset, hasServiceFiles);
    m_btnApplicationReset->setHidden(isLeftover);
    m_imgApplicationReset->setHidden(isLeftover);
    // Needed even for an unchanged item, because the height of the info bar also depends on the
    // scan and on the screen shown, which may have changed since the last call.
    repositionAllSubviews();
}

void AppDependenciesVC::setButtonEnabled(CustomButton& button, DependenciesImageView& image, bool enabled)
{
    button.setEnabled(enabled);
    image.setAlphaValue(enabled ? 1.0 : DisabledAlpha);
}

void AppDependenciesVC::setSelectedAppItem(const std::shared_ptr<AppsListEntry>& item)
{
    // Compares the objects, not their contents: a new entry object for the same application counts
    // as another item and is loaded afresh.
    if (item == m_selectedAppItem)
        return;
    // listenTo works on m_selectedAppItem, so the old item must be left before the assignment and
    // the new one joined after it. In another order the listener would stay on the old models.
    listenTo(nullptr);
    m_selectedAppItem = item;
    // With a null item this call finds no container and does nothing.
    listenTo(item);
    m_appInfoBarVC->showAppItem(item);
    repositionAllSubviews();
    // Comes before the reload, so the rows are built from a container that has already dropped
    // these items.
    if (const auto container = item ? item->dependenciesContainer() : nullptr)
        container->removeAllItemsRemovedByUser();
    calculateSizesFirst(item);
    reloadContentExpandingEverything();
    selectLastSelectedItem();
}

void AppDependenciesVC::listenTo(const std::shared_ptr<AppsListEntry>& item)
{
    // The argument just chooses between joining and leaving; in both cases the models are those of
    // m_selectedAppItem.
    const auto container = m_selectedAppItem ? m_selectedAppItem->dependenciesContainer() : nullptr;
    if (!item) {
        if (container) {
            // A container may have no list yet. Then the container's own listener is the sole one
            // set or cleared.
            if (const auto& list = container->dependenciesList())
                list->removeViewModelListener(m_listener);
            container->setUserListener(nullptr);
        }
        return;
    }
    if (container) {
        container->setUserListener(m_listener);
        if (const auto& list = container->dependenciesList())
            list->addViewModelListener(m_listener);
    }
}

void AppDependenciesVC::calculateSizesFirst(const std::shared_ptr<AppsListEntry>& item)
{
    const auto container = item ? item->dependenciesContainer() : nullptr;
    // There is nothing to bring forward without a container, during a scan, or when the sizes are
    // already known.
    if (!container || isScanning() || container->isSizeCalculated())
        return;
    // The calculation keeps its files by identity: it must be handed the
    // objects of its own list reader, which the list manager gives.
    const auto sizeItem = AppsListManager::GetInstance()->sizeCalculationItemOfApp(item);
    if (!sizeItem)
        return;
    SizeCalculation& sizes = SizeCalculation::GetInstance();
    // The item chosen before loses its priority first, so it does not stay ahead of the one now
    // shown when the user moves quickly through the list.
    sizes.clearPriorityItems();
    sizes.calculateWithHighPrioritySizeOfAppItem(sizeItem);
    sizes.startCalculate();
}

bool AppDependenciesVC::isScanning() const
{
    return AppsListManager::GetInstance()->isScanning();
}

void AppDependenciesVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    repositionAllSubviews();
}

void AppDependenciesVC::repositionAllSubviews()
{
    const bool extensionsScreen = m_controller && m_controller->screenState() == 2;
    // The bar takes height when there is an item, no scan runs and the extensions screen is not
    // shown. Otherwise it is 0 high and hidden, and the inner view gets the room.
    const int barHeight = m_selectedAppItem && !isScanning() && !extensionsScreen ? InfoBarHeight : 0;
    const int width = this->width();
    const int height = this->height();
    m_appInfoBarVC->setGeometry(0, height - barHeight, width, barHeight);
    m_appInfoBarVC->setVisible(barHeight > 0);
    // The inner view gets what the band and the bar leave. In a pane lower than those two together
    // the difference would be negative, so it is held at 0.
    m_innerView->setGeometry(0, TopBandHeight, width, std::max(0, height - TopBandHeight - barHeight));
    // Below the inner view's top line.
    m_outlineViewDependencies->setGeometry(0, 1, width, std::max(0, m_innerView->height() - 1));
    layoutTopBand();
}

void AppDependenciesVC::layoutTopBand()
{
    constexpr int CheckboxX = 28;
    constexpr int Side = 16;
    constexpr int Spacing = 6;
    constexpr int GroupSpacing = 24;
    constexpr int Margin = 16;
    const int midY = TopBandHeight / 2;
    m_selectAllCheckbox->setGeometry(CheckboxX, midY - Side / 2, Side, Side);
    // The hints follow the current titles, so this method has to run again after a title changes,
    // as updateTopButtons does.
    const QSize selectAll = m_btnCompleteRemoval->sizeHint();
    int x = CheckboxX + Side + Spacing;
    // This image has no width, so the title starts right after the checkbox, at 28 + 16 + 6 = 50.
    m_imgCompleteRemoval->setGeometry(x, midY - Side / 2, 0, Side);
    m_btnCompleteRemoval->setGeometry(x, midY - selectAll.height() / 2, selectAll.width(), selectAll.height());
    // With a title 70 wide, the reset image starts at 50 + 70 + 24 = 144 and the reset title at
    // 144 + 16 + 6 = 166.
    x += selectAll.width() + GroupSpacing;
    m_imgApplicationReset->setGeometry(x, midY - Side / 2, Side, Side);
    x += Side + Spacing;
    const QSize reset = m_btnApplicationReset->sizeHint();
    m_btnApplicationReset->setGeometry(x, midY - reset.height() / 2, reset.width(), reset.height());
    const QSize back = m_btnBackToScanResults->sizeHint();
    // Placed from the right edge: in a pane 800 wide, a button 120 wide starts at 800 - 16 - 120 =
    // 664.
    m_btnBackToScanResults->setGeometry(
        width() - Margin - back.width(), midY - back.height() / 2, back.width(), back.height());
}

// ---- Reloading and expanding ------------------------------------------------

void AppDependenciesVC::reloadContent()
{
    // The selection is remembered as an item and not as a row number, since rows can move when the
    // data is read again.
    const OutlineItem selected = selectedItem();
    // Stays set from the deselection to the reselection, which marks the selection changes in
    // between as the reload's and not the user's.
    m_isReloading = true;
    m_outlineViewDependencies->deselectAll();
    m_outlineViewDependencies->reloadData();
    // With nothing selected before, or an item that has left the tree, the row is -1 and the
    // outline stays without a selection.
    const qsizetype row = selected ? m_outlineViewDependencies->rowForItem(selected) : -1;
    if (row >= 0)
        m_outlineViewDependencies->selectRow(row);
    m_isReloading = false;
}

void AppDependenciesVC::reloadContentExpandingEverything()
{
    // One layout of the rows for the new tree, every group open.
    const OutlineItem selected = selectedItem();
    m_isReloading = true;
    m_outlineViewDependencies->deselectAll();
    QList<OutlineItem> roots;
    // An empty OutlineItem stands for the root. The top-level items are read straight from the
    // data source methods, because the outline itself still holds the old tree at this point.
    const qsizetype count = numberOfChildrenOfItem(*m_outlineViewDependencies, OutlineItem());
    for (qsizetype index = 0; index < count; ++index)
        roots << childOfItem(*m_outlineViewDependencies, index, OutlineItem());
    m_outlineViewDependencies->reloadDataExpanding(roots, true);
    const qsizetype row = selected ? m_outlineViewDependencies->rowForItem(selected) : -1;
    if (row >= 0)
        m_outlineViewDependencies->selectRow(row);
    m_isReloading = false;
}

void AppDependenciesVC::selectLastSelectedItem()
{
    // The remembered item may belong to another application. It then has no row in this tree, and
    // the selection stays as the reload left it.
    const qsizetype row = m_lastSelectedItem ? m_outlineViewDependencies->rowForItem(m_lastSelectedItem) : -1;
    if (row >= 0)
        m_outlineViewDependencies->selectRow(row);
}

OutlineItem AppDependenciesVC::selectedItem() const
{
    return m_outlineViewDependencies->itemAtRow(m_outlineViewDependencies->selectedRow());
}

// ---- Top buttons and selection ------------------------------------------------

ConcurrentSelectionAlertManager* AppDependenciesVC::alertManager() const
{
    // Without a controller, as while the constructor runs, there is no manager. The callers test
    // for null and then skip the question, and updateTopButtons falls back to the "Select All"
    // title.
    return m_controller ? m_controller->concurrentSelectionAlertManager() : nullptr;
}

void AppDependenciesVC::updateTopButtons()
{
    const auto& item = m_selectedAppItem;
    ConcurrentSelectionAlertManager* manager = alertManager();
    int state = 0;
    // The title and the checkbox tell what the next click will do. When that is a deselection the
    // box shows state 1, whatever the container reports.
    if (item && manager && manager->nextActionIsDeselectForContainer(item)) {
        m_btnCompleteRemoval->setTitle(AppDependenciesLocalizable::deselectAll());
        CustomButtonColorChanger changer;
        changer.setColor(deselectAllColor());
        changer.changeButton(m_btnCompleteRemoval);
        state = 1;
    } else {
        m_btnCompleteRemoval->setTitle(AppDependenciesLocalizable::selectAll());
        CustomButtonColorChanger changer;
        changer.setColor(NSColorExtra::commonTextColor());
        changer.changeButton(m_btnCompleteRemoval);
        const auto container = item ? item->dependenciesContainer() : nullptr;
        // With "Select All" on the button the box shows the container's own remove state, or 0
        // when no item is shown.
        state = container ? int(container->getRemoveState()) : 0;
    }
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*m_selectAllCheckbox, state);
    // The two titles differ in width, so the controls to the right of the button must be placed
    // anew.
    layoutTopBand();
}

void AppDependenciesVC::completeRemovalButtonPressed()
{
    const auto item = m_selectedAppItem;
    const auto container = item ? item->dependenciesContainer() : nullptr;
    ConcurrentSelectionAlertManager* manager = alertManager();
    // With everything selected the click can just deselect, which needs no question about shared
    // files.
    if (container && container->isAllPossibleSelected()) {
        container->setSelection(false);
    } else if (container && manager) {
        // The blocks hold the item and its container themselves, so an answer given after another
        // item was chosen still acts on the right one. The controller is held weakly and tested
        // before each use.
        QPointer<AppDependenciesVC> self(this);
        manager->processCheckboxSelectionForAppsContainer(
            item,
            [self, item, container](bool state) {
                container->setSelection(state);
                const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item);
                // The warning belongs to selecting, not deselecting, and to groups whose combined
                // path cannot be removed.
                if (state && group && !group->canRemoveCombinedPath() && self && self->m_controller)
                    self->m_controller->showFolderWillNotBeRemovedAlertForGroup(group);
                if (self)
                    self->reloadContent();
            },
            [self, container] {
                container->selectWithKeepCommonServiceFiles();
                if (self)
                    self->reloadContent();
            },
            [self, container] {
                // This block changes no selection. The notice makes views that have already
                // reacted to the click show the unchanged state of the models again.
                if (const auto& list = container->dependenciesList())
                    list->notifyViewModelListenersThatSelectionChanged();
                if (self)
                    self->updateTopButtons();
            });
    }
    // Runs on each path, also after the plain deselection. The blocks above reload for themselves,
    // as they may be called after this line.
    reloadContent();
}

void AppDependenciesVC::applicationResetButtonPressed()
{
    if (const auto container = m_selectedAppItem ? m_selectedAppItem->dependenciesContainer() : nullptr)
        container->performResetSelectionWithResetPreviousState(true);
    reloadContent();
}

void AppDependenciesVC::backToScanResults()
{
    if (m_controller)
        m_controller->showScanResults();
}

void AppDependenciesVC::expandButtonPressed(QWidget* sender)
{
    m_outlineViewDependencies->expandButtonPressed(sender);
}

void AppDependenciesVC::checkboxPressedForDepItem(QWidget* sender)
{
    // The checkbox leads to its item through the row it sits in. If that row holds something other
    // than a file, the result is null and the models are left alone.
    const auto item
        = m_outlineViewDependencies->itemAtRow(m_outlineViewDependencies->rowForView(sender)).as<AppDependencyItem>();
    ConcurrentSelectionAlertManager* manager = alertManager();
    if (item && manager) {
        const int64_t current = item->isSelectedForRemove() ? 1 : 0;
        manager->processPartialSelectionWithAlert(
            item->isShared(), current, [item](bool state) { item->setSelection(state); },
            [item] {
                // Reached without a change to the file: its listener is called directly so that
                // the checkbox, already toggled by the click, returns to the model's state.
                if (const auto& listener = item->viewModelListener())
                    listener->onDependecyItemSelectionDidChange(item);
            });
    }
    // Gives the outline the keyboard back after the click on the checkbox, so that Return and
    // Space reach it.
    m_outlineViewDependencies->setFocus();
}

void AppDependenciesVC::checkboxPressedForFolderItem(QWidget* sender)
{
    const auto group
        = m_outlineViewDependencies->itemAtRow(m_outlineViewDependencies->rowForView(sender)).as<AppDependencyGroup>();
    ConcurrentSelectionAlertManager* manager = alertManager();
    if (group && manager) {
        manager->processPartialSelectionWithAlert(
            group->hasSharedItemsExcludingSelected(true), group->getRemoveState(),
            [group](bool state) { group->setSelection(state); },
            [group] {
                // As for a single file, the group is unchanged here and its view is told to show
                // the model's state again.
                if (const auto listener = group->viewModelListener())
                    listener->onGroupSelectionDidChange(group);
            });
    }
    m_outlineViewDependencies->setFocus();
}

// ---- Keys and focus -----------------------------------------------------------

bool AppDependenciesVC::isActiveOutline() const
{
    return window() && window()->isActiveWindow() && m_outlineViewDependencies->hasFocus();
}

void AppDependenciesVC::keyPressed(const Platform::Notification& notification)
{
    // Key notifications are application-wide, so keys meant for another list or window have to be
    // turned away here.
    if (!isActiveOutline())
        return;
    const OutlineItem item = selectedItem();
    const uint16_t code = AppNotification::GetKeyCodeFromNotification(notification);
    if (code == Platform::KeyCodes::Return) {
        setItemSelection(item, true);
        // Changing the selection can reload the rows through the model callbacks, so the row is
        // looked up afterwards rather than remembered from before.
        const qsizetype row = m_outlineViewDependencies->rowForItem(item);
        if (row >= 0)
            m_outlineViewDependencies->selectRow(row);
        m_outlineViewDependencies->setFocus();
    } else if (code == Platform::KeyCodes::Space && item.is<AppDependencyItem>()) {
        quickLookButtonPressed();
    }
}

void AppDependenciesVC::setItemSelection(const OutlineItem& item, bool)
{
    // Return never asks about shared files: it acts on the models directly.
    if (const auto file = item.as<AppDependencyItem>()) {
        // A file whose selection is fixed stays as it is, and Return has no effect on it.
        if (file->isCanChangeSelection())
            file->setSelection(!file->isSelectedForRemove());
    } else if (const auto group = item.as<AppDependencyGroup>()) {
        // State 1 leads to a deselection and any other value to a selection. A partly selected
        // group is therefore completed first rather than cleared.
        group->setSelection(group->getRemoveState() != 1);
    }
}

void AppDependenciesVC::makeOutlineViewActive()
{
    auto* outline = m_outlineViewDependencies;
    outline->setFocus();
    // The last selected item is preferred. Failing that, row 1 is taken, which is the first entry
    // inside the first group when that group is open, and then a single row 0. With no rows the
    // outline gets the focus and nothing is selected.
    const qsizetype last = m_lastSelectedItem ? outline->rowForItem(m_lastSelectedItem) : -1;
    if (last >= 0)
        outline->selectRow(last);
    else if (outline->numberOfRows() >= 2)
        outline->selectRow(1);
    else if (outline->numberOfRows() == 1)
        outline->selectRow(0);
}

bool AppDependenciesVC::hasSelectedDependency() const
{
    if (!isActiveOutline())
        return false;
    const auto file = selectedItem().as<AppDependencyItem>();
    if (!file || file->getPath().isEmpty())
        return false;
    struct stat info { };
    // lstat looks at the link itself and does not follow it, so a symbolic link whose target is
    // gone still counts as an existing file.
    return ::lstat(QFile::encodeName(file->getPath()).constData(), &info) == 0;
}

// ---- Notifications and model callbacks ----------------------------------------

void AppDependenciesVC::onContainerDataChanged()
{
    if (!m_selectedAppItem)
        return;
    // While a scan runs, notices do not force the groups open. Outside a scan the tree is rebuilt
    // with every group expanded.
    if (isScanning())
        reloadContent();
    else
        reloadContentExpandingEverything();
}

void AppDependenciesVC::onAppDidBecomeActive()
{
    // The same pass as on choosing an item, repeated when the user comes back, since files may
    // have been removed in another application in the meantime.
    if (const auto container = m_selectedAppItem ? m_selectedAppItem->dependenciesContainer() : nullptr)
        container->removeAllItemsRemovedByUser();
}

void AppDependenciesVC::onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& item)
{
    // Callbacks for an item no longer shown are dropped. The entry is converted to its
    // AppsContainer base before comparing, because an object's base can lie at a different address
    // from the object itself.
    if (!item || item.get() != static_cast<AppsContainer*>(m_selectedAppItem.get()))
        return;
    m_appInfoBarVC->showAppItem(m_selectedAppItem);
    reloadContent();
}

void AppDependenciesVC::onListSelectionDidChange(const std::shared_ptr<AppDependenciesList>& list)
{
    // A list of another item is ignored. The rows are not reloaded here, as files and groups
    // report their own changes to listeners of their own.
    if (list && m_selectedAppItem && list == m_selectedAppItem->getDependencies())
        updateTopButtons();
}

