#include "Views/Main/AppsListVC.h"

#include "Core/AppNotification.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListListener.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Extensions/ExtManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/AppDependenciesLocalizable.h"
#include "Views/Texts/AppModelLocalizable.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

constexpr int kRowHeight = 52;
constexpr int kIconSize = 32;
constexpr int kThrottleMs = 1000;
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kSizeRole = Qt::UserRole + 2;

// The list holds its listener weakly; this one reaches the view while it
// exists.
class ListForwarder : public AppsListListener {
public:
    explicit ListForwarder(std::function<void()> changed)
        : m_changed(std::move(changed))
    {
    }
    void onAppsListChanged(const std::shared_ptr<AppsList>&) override { m_changed(); }
    void onAddedItem(const std::shared_ptr<AppsListEntry>&, const std::shared_ptr<AppsList>&) override { }
    void onRemovedItem(const std::shared_ptr<AppsListEntry>&, const std::shared_ptr<AppsList>&) override { }
    void onRemoveListChangedForList(const std::shared_ptr<AppsList>&) override { m_changed(); }

private:
    std::function<void()> m_changed;
};

// One row: the icon, the name, and below it the size (or the count of a
// group's applications).
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return { option.rect.width(), kRowHeight };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QRect row = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(row, selected ? MainWindowStyle::appsListSelectedCellColor() : QColor(Qt::white));
        painter->fillRect(QRect(row.left() + 16, row.bottom(), row.width() - 16, 1), QColor(236, 237, 242));
        const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
        icon.paint(painter, QRect(row.left() + 16, row.top() + (kRowHeight - kIconSize) / 2, kIconSize, kIconSize));
        const int textX = row.left() + 16 + kIconSize + 12;
        const int textWidth = row.right() - textX - 16;
        QFont nameFont = MainWindowStyle::fontWithName(QStringLiteral("HelveticaNeue"), 13);
        painter->setFont(nameFont);
        painter->setPen(MainWindowStyle::commonTextColor());
        const QString name
            = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth);
        painter->drawText(QRect(textX, row.top() + 8, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->setFont(MainWindowStyle::fontWithName(QStringLiteral("HelveticaNeue"), 11));
        painter->setPen(MainWindowStyle::secondaryTextColor());
        painter->drawText(QRect(textX, row.top() + 27, textWidth, 17), Qt::AlignLeft | Qt::AlignVCenter,
            index.data(kSizeRole).toString());
        painter->restore();
    }
};

QString sizeLine(const std::shared_ptr<AppsListEntry>& item)
{
    const auto base = std::dynamic_pointer_cast<BaseAppItem>(item);
    const auto container = item->dependenciesContainer();
    if (!base || !container || !container->isSizeCalculated())
        return QStringLiteral("…");
    return base->getDisplaySize();
}

QIcon iconOf(const std::shared_ptr<AppsListEntry>& item)
{
    const auto base = std::dynamic_pointer_cast<BaseAppItem>(item);
    const QImage image = base ? base->getIcon() : QImage();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QToolButton* makeTab(const QString& title, QWidget* parent)
{
    auto* tab = new QToolButton(parent);
    tab->setText(title);
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setCursor(Qt::PointingHandCursor);
    tab->setFont(MainWindowStyle::fontWithName(QStringLiteral("HelveticaNeue-Medium"), 13));
    tab->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-bottom: 2px solid transparent; padding: 6px 10px; color: #7b7e87; }"
        "QToolButton:checked { color: #2a598b; border-bottom: 2px solid #2a598b; }"
        "QToolButton:hover:!checked { color: #4c4e54; }"
        "QToolButton:disabled { color: #c4c6cc; }"));
    return tab;
}

// The three tabs as the other views see the category switch.
class TabsSwitch : public CategorySwitchInterface {
public:
    TabsSwitch(QWidget* view, AppsListVC* list)
        : m_view(view)
        , m_list(list)
    {
    }
    QWidget* view() const override { return m_view; }
    bool isAnimating() const override { return false; }
    void showType(unsigned type, bool, std::function<void(bool)> completion) override
    {
        if (m_list)
            m_list->showScreenState(type, std::move(completion));
        else if (completion)
            completion(false);
    }

private:
    QPointer<QWidget> m_view;
    QPointer<AppsListVC> m_list;
};

} // namespace

AppsListVC::AppsListVC(ApplicationsVC* applicationsVC, QWidget* parent)
    : QWidget(parent)
    , m_applicationsVC(applicationsVC)
    , m_switchView(new QWidget(this))
    , m_applicationsTab(makeTab(AppModelLocalizable::applicationsTabName(), m_switchView))
    , m_remainsTab(makeTab(AppModelLocalizable::remainsTabName(), m_switchView))
    , m_extensionsTab(makeTab(AppModelLocalizable::extensionsTabName(), m_switchView))
    , m_tabs(new QButtonGroup(this))
    , m_countLabel(new QLabel(this))
    , m_list(new QListWidget(this))
    , m_switch(std::make_unique<TabsSwitch>(m_switchView, this))
{
    m_applicationsTab->setToolTip(AppModelLocalizable::applicationsTabToolTip());
    m_remainsTab->setToolTip(AppModelLocalizable::remainsTabToolTip());
    m_extensionsTab->setToolTip(AppModelLocalizable::extensionsTabToolTip());
    // The extensions have no screen of their own yet.
    m_extensionsTab->setEnabled(false);
    m_tabs->addButton(m_applicationsTab, 0);
    m_tabs->addButton(m_remainsTab, 1);
    m_tabs->addButton(m_extensionsTab, 2);
    m_applicationsTab->setChecked(true);
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { showScreenState(unsigned(id)); });

    m_countLabel->setFont(MainWindowStyle::fontWithName(QStringLiteral("HelveticaNeue"), 11));
    QPalette count = m_countLabel->palette();
    count.setColor(QPalette::WindowText, MainWindowStyle::secondaryTextColor());
    m_countLabel->setPalette(count);

    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_list, UIAccessibilityID::tableViewAppsList());
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemDelegate(new RowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: white; border: none; outline: none; }")
        + MainWindowStyle::scrollBarStyleSheet());
    connect(m_list, &QListWidget::currentRowChanged, this, &AppsListVC::onRowChanged);

    m_pendingUpdate.setSingleShot(true);
    connect(&m_pendingUpdate, &QTimer::timeout, this, &AppsListVC::updateTableView);

    if (m_applicationsVC)
        m_applicationsVC->setScreenState(0);
    const auto manager = AppsListManager::GetInstance();
    QPointer<AppsListVC> self = this;
    m_listListener = std::make_shared<ListForwarder>([self] {
        if (self)
            self->onListChanged();
    });
    manager->getList()->setListener(m_listListener);
    manager->getLeftovers()->setListener(m_listListener);
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(m_observerToken, AppNotification::PrepareForRescanNotificationName(),
        [this](const Platform::Notification&) { onPrepareForRescan(); });
    center.addObserver(m_observerToken, AppNotification::ScanFinishedNotificationName(),
        [this](const Platform::Notification&) { onScanFinished(); });
    center.addObserver(m_observerToken, AppNotification::ContainerDataChangedNotificationName(),
        [this](const Platform::Notification&) { reloadRows(); });
    updateCountLabel();
}

AppsListVC::~AppsListVC()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

bool AppsListVC::isApplicationsOnScreen() const
{
    return m_applicationsVC && m_applicationsVC->screenState() == 0;
}

bool AppsListVC::isLeftoversOnScreen() const
{
    return m_applicationsVC && m_applicationsVC->screenState() == 1;
}

bool AppsListVC::isExtensionsOnScreen() const
{
    return m_applicationsVC && m_applicationsVC->screenState() == 2;
}

std::shared_ptr<AppsList> AppsListVC::currentAppList() const
{
    const auto manager = AppsListManager::GetInstance();
    return isApplicationsOnScreen() ? manager->getList() : manager->getLeftovers();
}

QString AppsListVC::buildRightPanelDescriptionLabel() const
{
    const bool outlineEmpty = m_shownItems.empty();
    const auto list = currentAppList();
    const bool listEmpty = !list || list->countOfApps() == 0;
    if (isLeftoversOnScreen()) {
        if (outlineEmpty && listEmpty)
            return AppDependenciesLocalizable::noRemainsFound();
        return AppDependenciesLocalizable::selectRemainsFromList();
    }
    if (outlineEmpty && listEmpty)
        return AppDependenciesLocalizable::noApplicationsFound();
    return AppDependenciesLocalizable::selectApplicationsFromList();
}

void AppsListVC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_scanStarted)
        return;
    // The first display starts the first scan, after what the screens
    // queued while they were set up.
    m_scanStarted = true;
    Platform::DispatchQueue::main()->async([] {
        AppsListManager::GetInstance()->rescan();
        ExtManager::sharedManager();
    });
}

void AppsListVC::onPrepareForRescan()
{
    if (m_applicationsVC)
        m_applicationsVC->onScanStarted();
    deselectAllItems();
}

void AppsListVC::onScanFinished()
{
    if (m_applicationsVC)
        m_applicationsVC->onScanFinished();
    updateTableView();
}

void AppsListVC::onListChanged()
{
    // Bursts during a scan rebuild the list at most once a second.
    if (!m_lastTableUpdate.isValid() || m_lastTableUpdate.elapsed() > kThrottleMs) {
        updateTableView();
        return;
    }
    m_pendingUpdate.start(kThrottleMs);
}

void AppsListVC::updateTableView()
{
    m_pendingUpdate.stop();
    m_lastTableUpdate.start();
    AppNotification::CreateContainerDataChangedNotification();
    reloadRows();
}

void AppsListVC::reloadRows()
{
    const auto list = currentAppList();
    m_shownItems = list ? list->getAppsWithSort(SORT_TYPE(0)) : std::vector<std::shared_ptr<AppsListEntry>> {};
    m_updatingRows = true;
    m_list->clear();
    int selectedRow = -1;
    for (size_t i = 0; i < m_shownItems.size(); ++i) {
        const auto& item = m_shownItems[i];
        auto* row = new QListWidgetItem(iconOf(item), item->displayName(), m_list);
        QString second = sizeLine(item);
        if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item))
            second = QStringLiteral("%1 · %2").arg(QString::number(group->childrenCopy().size()), second);
        row->setData(kSizeRole, second);
        row->setToolTip(item->displayName());
        if (item == m_selectedItem)
            selectedRow = int(i);
    }
    if (selectedRow < 0)
        m_selectedItem = nullptr;
    m_list->setCurrentRow(selectedRow);
    m_updatingRows = false;
    updateCountLabel();
    if (!m_selectedItem && m_applicationsVC)
        m_applicationsVC->appsListVCSelectedAppItem(this, nullptr, filterState(), isLeftoversOnScreen());
}

void AppsListVC::updateCountLabel()
{
    // A group counts its applications, as the scan results do.
    qint64 count = 0;
    for (const auto& item : m_shownItems) {
        const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item);
        count += group ? qint64(group->childrenCopy().size()) : 1;
    }
    const QString kind
        = isLeftoversOnScreen() ? AppModelLocalizable::remainsTabName() : AppModelLocalizable::applicationsTabName();
    m_countLabel->setText(QStringLiteral("%1: %2").arg(kind, ScanResultInfoViewController::countText(count)));
}

void AppsListVC::onRowChanged(int row)
{
    if (m_updatingRows)
        return;
    const std::shared_ptr<AppsListEntry> item
        = row >= 0 && size_t(row) < m_shownItems.size() ? m_shownItems[size_t(row)] : nullptr;
    m_selectedItem = item;
    if (m_applicationsVC) {
        m_applicationsVC->appsListVCSelectedAppItem(this, item, filterState(), isLeftoversOnScreen());
        if (m_applicationsVC->bottomBarVC())
            m_applicationsVC->bottomBarVC()->updateRemoveStatus();
    }
}

void AppsListVC::selectAppItem(const std::shared_ptr<AppsListEntry>& item)
{
    const auto found = std::find(m_shownItems.begin(), m_shownItems.end(), item);
    m_list->setCurrentRow(found == m_shownItems.end() ? -1 : int(found - m_shownItems.begin()));
}

void AppsListVC::deselectAllItems()
{
    m_selectedItem = nullptr;
    m_updatingRows = true;
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    m_updatingRows = false;
}

void AppsListVC::showScreenState(unsigned state, Completion completion)
{
    if (state > 1) {
        if (completion)
            completion(false);
        return;
    }
    m_tabs->button(int(state))->setChecked(true);
    if (m_applicationsVC && m_applicationsVC->screenState() != state) {
        m_applicationsVC->setScreenState(state);
        m_applicationsVC->removeAppDepExtensionsVC();
        deselectAllItems();
        reloadRows();
    }
    if (m_applicationsVC) {
        m_applicationsVC->bottomBarVC()->updateRemoveStatus();
        m_applicationsVC->onScreenStateUpdateFinished();
    }
    if (completion)
        completion(true);
}

void AppsListVC::onScanResultInfoViewSelectedForShowScreenState(unsigned screenState)
{
    QPointer<AppsListVC> self = this;
    showScreenState(screenState, [self, screenState](bool shown) {
        if (self && shown && screenState == 0 && !self->m_shownItems.empty())
            self->selectAppItem(self->m_shownItems.front());
    });
}

void AppsListVC::setFilterState(int) { }

void AppsListVC::tryToSelectAllApplicationsAfterCleaning()
{
    reloadRows();
}

bool AppsListVC::isAppsExists() const
{
    const auto list = AppsListManager::GetInstance()->getList();
    return list && list->countOfApps() > 0;
}

void AppsListVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_switchView->setGeometry(0, 0, width(), kSwitchHeight);
    const int tabWidth = (width() - 24) / 3;
    const int tabTop = (kSwitchHeight - 34) / 2 + 4;
    m_applicationsTab->setGeometry(12, tabTop, tabWidth, 34);
    m_remainsTab->setGeometry(12 + tabWidth, tabTop, tabWidth, 34);
    m_extensionsTab->setGeometry(12 + 2 * tabWidth, tabTop, tabWidth, 34);
    m_countLabel->setGeometry(16, kSwitchHeight, width() - 32, kSearchBarHeight);
    const int listTop = kSwitchHeight + kSearchBarHeight;
    m_list->setGeometry(0, listTop, width(), qMax(0, height() - listTop));
}

void AppsListVC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The dash below the switch and the count, 88 points below the top.
    painter.fillRect(
        QRect(0, kSwitchHeight + kSearchBarHeight - 1, width(), 1), MainWindowStyle::bottomBarSeparatorColor());
}
