/*
 * Turns one extension group into an outline of sections, items and their files, and passes clicks
 * and keys back to the group. updateWithGroup takes the group in and applySorting rebuilds
 * m_extGroupItems (the top rows) and m_outlineData (the children); the data source methods read
 * just these two, so both must be filled before reloadData. A change in the group comes back
 * through Listener and runs the same path again. Selecting for removal passes through
 * showExtensionsFromGroup, whose answer may arrive after the pane has moved to another group or is
 * gone, so callbacks hold the pane by QPointer.
 */
#include "Views/Details/AppDepExtensionsVC.h"

#include "Core/AppNotification.h"
#include "Core/FullDiskAccessManager.h"
#include "Core/ValueTracker.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtGroupListener.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/SafariExtensionsScanFinisher.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/BackView.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Controls/MyScroller.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/AppDepExtensionsCellView.h"
#include "Views/Details/AppDepExtensionsRowView.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/ExtGroupLabel.h"
#include "Views/Details/ExtItemDependencyCellView.h"
#include "Views/Details/GroupLabelWithIconCell.h"
#include "Views/Details/ItemsSection.h"
#include "Views/Details/TreeItemRowView.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Main/ApplicationGroupRowView.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/ExtensionsLocalizable.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>

using Platform::OutlineItem;

// The pane's face towards its group, which holds it weakly.
class AppDepExtensionsVC::Listener : public GenericExtGroupListener {
public:
    explicit Listener(AppDepExtensionsVC* controller)
        : m_controller(controller)
    {
    }
    // A call from a group other than the one on show is ignored. For the current group the whole
    // pane is rebuilt, and since the group is unchanged the listener is not taken off on the way.
    void onGroupDidChange(GenericExtGroup& group) override
    {
        if (m_controller && m_controller->m_extGroup.get() == &group)
            m_controller->updateWithGroup(m_controller->m_extGroup);
    }

private:
    // Turns null when the pane is destroyed, so a late call from a group does nothing.
    QPointer<AppDepExtensionsVC> m_controller;
};

const std::shared_ptr<ValueTracker>& AppDepExtensionsVC::sizeLabelMaxWidthTracker()
{
    // Created on the first call and then shared by all panes, so a width recorded through one pane
    // also counts in the others.
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createMaxValueTracker();
    return tracker;
}

const std::shared_ptr<ValueTracker>& AppDepExtensionsVC::openButtonTrailingToCellTracker()
{
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createNewValueTracker();
    return tracker;
}

AppDepExtensionsVC::AppDepExtensionsVC(QWidget* parent)
    : QWidget(parent)
    , m_listener(std::make_shared<Listener>(this))
{
    // The back view comes first because the band and the outline are its children. awakeFromNib
    // comes last because it ends in layoutSubviews, which uses the widgets of both without null
    // checks.
    m_view = new BackView(this);
    buildTopBand();
    buildOutline();
    awakeFromNib();
}

AppDepExtensionsVC::~AppDepExtensionsVC()
{
    // The three notification observers were added under this one token, so a single call takes
    // them all off.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    if (m_extGroup)
        m_extGroup->listeners().remove(m_listener);
    delete m_sortMenu;
    // The outline's rows go before the data source they ask.
    delete m_outlineView;
}

void AppDepExtensionsVC::buildTopBand()
{
    // The box and the text button beside it run the same action. What a click does is decided by
    // the text button's title, not by the checked state of the box.
    m_selectAllCheckbox = DependenciesCellParts::makeCheckbox(m_view);
    connect(m_selectAllCheckbox, &QAbstractButton::clicked, this, [this] { selectAllButtonPressed(); });
    m_selectAllButton = new ExtensionsSelectAllCustomButton(m_view);
    m_selectAllButton->setFocusPolicy(Qt::NoFocus);
    m_selectAllButton->setAlignment(Platform::TextAlignment::Left);
    connect(m_selectAllButton, &QAbstractButton::clicked, this, [this] { selectAllButtonPressed(); });
    m_sortButton = new ExtensionsSortTypeCustomButton(m_view);
    m_sortButton->setFocusPolicy(Qt::NoFocus);
    connect(m_sortButton, &QAbstractButton::clicked, this, [this] { sortButtonPressed(); });

    // Shares its parent with the outline and is created before it, so it would lie underneath;
    // layoutSubviews raises it.
    m_noExtensionsView = new QWidget(m_view);
    m_noExtensionLabel = DependenciesCellParts::makeLabel(m_noExtensionsView, FontName::openSans, 15,
        NSColorExtra::properColorWithRed(0.5490f, 0.5686f, 0.6196f, 1).toQColor());
    m_noExtensionLabel->setAlignment(Qt::AlignCenter);
    m_noExtensionsView->hide();
}

void AppDepExtensionsVC::buildOutline()
{
    m_outlineView = new CustomOutlineView(m_view);
    auto* outline = m_outlineView;
    outline->setFrameShape(QFrame::NoFrame);
    outline->setVerticalScrollBar(new MyScroller(Qt::Vertical, outline));
    // No indentation and no width for the outline's own arrow: related files start at the left
    // edge, and expanding is done by the button inside the item's cell, which calls
    // expandButtonPressed.
    outline->setIndentationPerLevel(0);
    outline->setOutlineCellWidth(0);
    outline->setColumns({ { DepExtColumn, 100 } });
    outline->setBackgroundColor(NSColorExtra::dependenciesCellColor().toQColor());
    outline->setDataSource(this);
    outline->setDelegate(this);
    // viewForTableColumn asks for cells by these identifiers, so a new kind of cell needs a
    // factory here. Row views are not registered; rowViewForItem makes and tags them itself.
    outline->registerViewFactory(ExtGroupLabel::Identifier, [] { return new ExtGroupLabel; });
    outline->registerViewFactory(GroupLabelWithIconCell::Identifier, [] { return new GroupLabelWithIconCell; });
    outline->registerViewFactory(ExtItemDependencyCellView::Identifier, [this] {
        auto* cell = new ExtItemDependencyCellView;
        cell->awakeFromNib();
        return cell;
    });
    outline->registerViewFactory(AppDepExtensionsCellView::Identifier, [] { return new AppDepExtensionsCellView; });
    outline->registerViewFactory(FullDiskAccessCellView::Identifier, [] { return new FullDiskAccessCellView; });
    m_contextMenu = new QMenu(this);
    outline->setMenu(m_contextMenu);
    outline->setMenuNeedsUpdate([this](QMenu& menu) { menuNeedsUpdate(menu); });
}

void AppDepExtensionsVC::awakeFromNib()
{
    // The constructor already calls this method, so a later call from outside returns here.
    // Without the guard the application state signal would be connected a second time and each
    // activation handled twice.
    if (m_isInited)
        return;
    m_isInited = true;
    m_selectAllButton->setTitle(ExtensionsLocalizable::selectAll());
    for (CustomButton* button : { m_selectAllButton, m_sortButton })
        button->awakeFromNib();
    observeNotifications();
    // No group is set during construction, so this takes the empty branch: no rows, the empty
    // notice shown, and the sort and select-all controls disabled.
    updateWithGroup(m_extGroup);
    m_outlineView->setGridColor(QColor());
}

void AppDepExtensionsVC::observeNotifications()
{
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.removeObserver(m_observerToken.get());
    // The notification center does not know the pane's lifetime, so its callbacks test a weak
    // pointer. The Qt connection below needs no such test, because it ends with its context
    // object.
    const QPointer<AppDepExtensionsVC> self(this);
    center.addObserver(m_observerToken, AppNotification::ExtKeyPressedNotificationName(),
        [self](const Platform::Notification& notification) {
            if (self)
                self->keyPressed(notification);
        });
    center.addObserver(m_observerToken, AppNotification::RevealInFinderNotificationName(), [self](const auto&) {
        if (self)
            self->revealInFinderMenuItemPressed();
    });
    center.addObserver(m_observerToken, AppNotification::GetInfoNotificationName(), [self](const auto&) {
        if (self)
            self->getInfoMenuItemPressed();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationWillBecomeActive();
    });
}

// ---- Showing a group ---------------------------------------------------------------

void AppDepExtensionsVC::updateWithGroup(const std::shared_ptr<GenericExtGroup>& group)
{
    // The listener leaves the old group before the pointer is replaced; afterwards the old group
    // could no longer be reached here and would go on reporting to this pane.
    if (m_extGroup && m_extGroup != group)
        m_extGroup->listeners().remove(m_listener);
    m_extGroup = group;
    if (!group) {
        // Both containers are emptied before the reload, which reads them, and before
        // updateNoItemsView, which decides by the row list.
        m_extGroupItems.clear();
        m_outlineData.clear();
        m_outlineView->reloadData();
        updateNoItemsView();
        checkAllItemsSelected();
        return;
    }
    group->listeners().add(m_listener);
    // Runs before the counts and the sorted list are read, so both see the group after this check.
    // The button title and the notice text are also set early, since the layouts that follow take
    // their sizes from sizeHint.
    group->checkRemovedItems();
    updateSortButtonTitle();
    m_noExtensionLabel->setText(AppModelLocalizable::noItemsForType(group->type()));
    checkAllItemsSelected();
    applySorting();
}

void AppDepExtensionsVC::applySorting()
{
    // The selection is remembered as an item, not as a row number, because sorting moves rows.
    // Whether it was on screen must also be read now, before the reload changes the rows.
    const OutlineItem selected = selectedOutlineItem();
    const qsizetype selectedRow = m_outlineView->selectedRow();
    const auto visibleRows = m_outlineView->rowsInRect(m_outlineView->visibleRect());
    const bool wasVisible = selectedRow >= 0 && visibleRows.contains(selectedRow);

    // Outside the kind sort the browsers' items are in one list: they name
    // their browser too.
    if (const auto browsers = std::dynamic_pointer_cast<BrowserPluginsExtGroup>(m_extGroup))
        browsers->setSortMixesKinds(m_extGroup->sortType() != GenericExtGroup::SortByKind);
    // Starts again from the group's sorted items. The order of the next steps matters:
    // addGroupCellsToSortedArray treats each row as an extension item and may replace the list, so
    // the full disk access row can be appended just after it.
    m_extGroupItems.clear();
    for (const auto& item : m_extGroup->sortedItems())
        m_extGroupItems.append(OutlineItem::of(item));
    addGroupCellsToSortedArray();
    // While Safari's folder cannot be read, the last row offers the access.
    if (m_extGroup->needsFullDiskAccess() && !FullDiskAccessManager::fullAccessGranted())
        m_extGroupItems.append(OutlineItem::of(std::make_shared<QString>(FullDiskAccessMarker)));
    // Takes a copy of each item's related files, keyed by the item's address, so the outline gets
    // the same counts and children until the next sort. An item without a list gets an empty one;
    // titles and the access row are skipped.
    m_outlineData.clear();
    for (const OutlineItem& row : m_extGroupItems) {
        if (const auto item = row.as<GenericExtItem>())
            m_outlineData.insert(item.get(), item->depItemsCopy().value_or(GenericExtItem::DepItems()));
    }
    m_outlineView->reloadData();
    updateNoItemsView();

    // The old selection is found again by item, and is dropped if its row no longer exists. The
    // view follows it just if it was visible: a selected row 4 on screen that moves to 40 is
    // scrolled to, while one already scrolled out of sight is reselected without moving the view.
    const qsizetype row = selected ? m_outlineView->rowForItem(selected) : -1;
    if (row >= 0) {
        m_outlineView->selectRow(row);
        if (wasVisible)
            m_outlineView->scrollRowToVisible(row);
    } else {
        m_outlineView->deselectAll();
    }
}

// Replaces the flat item list by the same items with section titles between them. The rows must
// all be extension items on entry.
void AppDepExtensionsVC::addGroupCellsToSortedArray()
{
    const int32_t sort = m_extGroup->sortType();
    std::vector<std::shared_ptr<GenericExtItem>> items;
    for (const OutlineItem& row : m_extGroupItems)
        items.push_back(row.as<GenericExtItem>());
    std::vector<std::shared_ptr<ItemsSection>> sections;
    switch (sort) {
    case GenericExtGroup::SortBySizeLargeToSmall:
    case GenericExtGroup::SortBySizeSmallToLarge:
    case GenericExtGroup::SortBySelected:
    case GenericExtGroup::SortByKind:
        sections = separateItemsInSections(items, sort, *m_extGroup);
        break;
    // The items are first cut by the group type's default sort, then new ones are moved to a
    // leading section. With x and y in section A and z in B, where x is new now and z was new in
    // an earlier build, the result is newest x, z, then A with y, and B with no items.
    case GenericExtGroup::SortByNewest: {
        const auto newest = ItemsSection::initWithName(ExtensionsLocalizable::sectionNewest());
        sections.push_back(newest);
        const auto byDefault
            = separateItemsInSections(items, GenericExtGroup::defaultSortForGroupType(m_extGroup->type()), *m_extGroup);
        for (const auto& section : byDefault) {
            const auto copy = ItemsSection::initWithName(section->name());
            for (const auto& item : section->items()) {
                // An item that was new once stays in the leading section even after isNewest turns
                // false. The set holds bare addresses, so the items are also kept alive in
                // m_wereNewestHeld; otherwise a later item could be given a freed address and pass
                // for one that was new.
                const bool wasNewest = m_wereNewest.contains(item.get());
                if (item->isNewest() && !wasNewest) {
                    m_wereNewest.insert(item.get());
                    m_wereNewestHeld.push_back(item);
                }
                (item->isNewest() || wasNewest ? newest : copy)->add(item);
            }
            sections.push_back(copy);
        }
        break;
    }
    // Other sorts have no sections, and the flat list stays as it is.
    default:
        return;
    }
    QList<OutlineItem> rows;
    // If the sections yield no rows, the flat list is kept.
    ItemsSection::addItemsFromSections(ItemsSection::filterNotEmptySections(sections), rows);
    if (!rows.isEmpty())
        m_extGroupItems = rows;
}

void AppDepExtensionsVC::updateNoItemsView()
{
    // The access row counts as a row, so a group that has nothing else still hides the notice and
    // leaves the sort button enabled.
    const bool empty = m_extGroupItems.isEmpty();
    m_noExtensionsView->setVisible(empty);
    m_sortButton->setEnabled(!empty);
    layoutSubviews();
}

void AppDepExtensionsVC::checkAllItemsSelected()
{
    // Chooses between three states. With 5 selectable items, 0 selected gives state 0, 2 give -1
    // (mixed) and 5 give 1, the one state in which the title offers deselecting. The test for more
    // than 0 keeps a group with nothing selectable, 0 of 0, from counting as fully selected.
    const qsizetype selected = m_extGroup ? m_extGroup->countOfSelectedItems() : 0;
    const qsizetype selectable = countOfCanBeSelectedItems();
    const bool all = selected > 0 && selected == selectable;
    m_selectAllButton->setTitle(all ? ExtensionsLocalizable::deselectAll() : ExtensionsLocalizable::selectAll());
    const int state = all ? 1 : (selected > 0 ? -1 : 0);
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*m_selectAllCheckbox, state);
    m_selectAllButton->setEnabled(selectable > 0);
    m_selectAllCheckbox->setEnabled(selectable > 0);
    m_selectAllCheckbox->setAlphaValue(selectable > 0 ? 1.0 : 0.5);
    // The title may have changed its width, and the button is placed by its size hint.
    layoutSubviews();
}

qsizetype AppDepExtensionsVC::countOfCanBeSelectedItems() const
{
    return m_extGroup ? m_extGroup->countOfCanBeSelectedItems() : 0;
}

// ---- Selecting -----------------------------------------------------------------------

void AppDepExtensionsVC::showExtensionsFromGroup(const std::shared_ptr<GenericExtGroup>& group,
    const std::function<void(const std::shared_ptr<SelectionAccess>&)>& completion)
{
    // The completion can run in two ways: at once, inside this call, when the group allows the
    // change or has no question to ask, or later, when the user closes the sheet. It also runs
    // after a refusal, so callers that need permission must ask the access object. Without a group
    // or a window it does not run.
    if (!group)
        return;
    const auto access = group->buildSelectionChangeAccessForSelect(true);
    std::shared_ptr<Platform::Alert> alert;
    if (!access->isAllowed()) {
        // When the group has no alert to show, there is nothing to ask and the permission is given
        // here.
        alert = group->buildSelectionAlert();
        if (!alert)
            access->allowToChangeSelection();
    }
    if (access->isAllowed()) {
        completion(access);
        return;
    }
    if (!window())
        return;
    if (!alert->buttons().isEmpty())
        alert->buttons().first().identifier = QStringLiteral("uaid:AcceptExtensionSelectionButton");
    // Keeps the question at least this wide.
    auto* accessory = new QWidget(this);
    accessory->setFixedSize(380, 0);
    accessory->hide();
    alert->accessoryView = accessory;
    alert->beginSheetModalForWindow(window(), [alert, access, completion, accessory](long response) {
        // The suppression box is read apart from the answer, so it is passed on whichever button
        // closes the sheet.
        if (alert->suppressionButtonChecked)
            access->allowFutureSelectionsWithoutAlerts();
        if (response == Platform::Alert::DefaultReturn)
            access->allowToChangeSelection();
        accessory->deleteLater();
        completion(access);
    });
}

void AppDepExtensionsVC::doSelectAll()
{
    // The group is held by the callback: the selection goes to the group the user was asked about,
    // even if the pane shows another one by then. The pane itself is needed just to refresh its
    // select-all control.
    const auto group = m_extGroup;
    const QPointer<AppDepExtensionsVC> self(this);
    showExtensionsFromGroup(group, [self, group](const std::shared_ptr<SelectionAccess>& access) {
        if (access->isAllowed())
            group->selectAllUsingSelectionAccess(access);
        if (self)
            self->checkAllItemsSelected();
    });
}

void AppDepExtensionsVC::selectAllButtonPressed()
{
    if (!m_extGroup)
        return;
    // The title serves as the state, as checkAllItemsSelected set it. A mixed selection still
    // reads as select all, so the first click completes it and the next one clears it.
    if (m_selectAllButton->title() == ExtensionsLocalizable::selectAll())
        doSelectAll();
    else
        m_extGroup->deselectAll();
    // Brings the box, which changed with the click, back to the real counts. If a sheet is still
    // open these are the old counts, and the completion in doSelectAll refreshes them again.
    checkAllItemsSelected();
}

void AppDepExtensionsVC::applyWithConfirmation(const std::shared_ptr<GenericExtItem>& item)
{
    if (!item || !m_extGroup)
        return;
    // Taking a selection back needs no question, so it skips showExtensionsFromGroup and uses an
    // access built for deselecting.
    if (item->isSelected()) {
        item->applySelectionStateWithAccess(m_extGroup->buildSelectionChangeAccessForSelect(false));
        return;
    }
    const QPointer<AppDepExtensionsVC> self(this);
    // The row is looked up when the answer arrives, not before, because the list may have been
    // sorted again while the sheet was open. If the item has no row any more, refreshCellOfRow
    // does nothing.
    showExtensionsFromGroup(m_extGroup, [self, item](const std::shared_ptr<SelectionAccess>& access) {
        item->applySelectionStateWithAccess(access);
        if (self)
            self->refreshCellOfRow(self->m_outlineView->rowForItem(OutlineItem::of(item)),
                [](AppDepExtensionsCellView& cell) { cell.updateState(); });
    });
}

void AppDepExtensionsVC::checkBoxButtonPressed(QWidget* sender)
{
    // Null for a view outside the rows and for rows that are not extension items.
    const auto item = itemAtRow(m_outlineView->rowForView(sender));
    if (!item)
        return;
    auto* cell
        = qobject_cast<AppDepExtensionsCellView*>(m_outlineView->viewAtColumn(0, m_outlineView->rowForView(sender)));
    // The box changed as it was clicked; the item decides what it shows.
    if (cell)
        cell->setExtensionItem(item, m_outlineView);
    applyWithConfirmation(item);
}

void AppDepExtensionsVC::changeSelectionOfItemAtRow(qsizetype row)
{
    applyWithConfirmation(itemAtRow(row));
}

void AppDepExtensionsVC::selectForRemovalWithKeyPressed()
{
    // With nothing selected the row is -1, and for a related file itemAtRow gives null; both end
    // in applyWithConfirmation without effect.
    changeSelectionOfItemAtRow(m_outlineView->selectedRow());
}

void AppDepExtensionsVC::scrollToMakeVisibleAndSelectItem(const std::shared_ptr<GenericExtItem>& item)
{
    const qsizetype row = item ? m_outlineView->rowForItem(OutlineItem::of(item)) : -1;
    if (row < 0)
        return;
    m_outlineView->selectRow(row);
    // Scrolls to the top edge of the row even when it is already in view, whereas selectItem just
    // asks for the row to be visible.
    m_outlineView->scrollToPoint(m_outlineView->rectOfRow(row).top());
}

void AppDepExtensionsVC::selectItem(const std::shared_ptr<GenericExtItem>& item)
{
    const qsizetype row = item ? m_outlineView->rowForItem(OutlineItem::of(item)) : -1;
    if (row < 0)
        return;
    m_outlineView->scrollRowToVisible(row);
    m_outlineView->selectRow(row);
}

// ---- The outline -------------------------------------------------------------------

std::shared_ptr<GenericExtItem> AppDepExtensionsVC::itemAtRow(qsizetype row) const
{
    // Related files, titles and the access row give null, so callers need one null check for "no
    // extension here".
    return row >= 0 ? m_outlineView->itemAtRow(row).as<GenericExtItem>() : nullptr;
}

OutlineItem AppDepExtensionsVC::selectedOutlineItem() const
{
    const qsizetype row = m_outlineView->selectedRow();
    return row >= 0 ? m_outlineView->itemAtRow(row) : OutlineItem();
}

qsizetype AppDepExtensionsVC::numberOfChildrenOfItem(Platform::OutlineView&, const OutlineItem& item)
{
    // A null item stands for the root of the outline, whose children are the top rows. An
    // extension item with 3 related files answers 3; an item missing from the table answers 0,
    // since value() then returns an empty list.
    if (item.isNull())
        return m_extGroupItems.size();
    if (const auto extItem = item.as<GenericExtItem>())
        return qsizetype(m_outlineData.value(extItem.get()).size());
    return 0;
}

OutlineItem AppDepExtensionsVC::childOfItem(Platform::OutlineView&, qsizetype index, const OutlineItem& item)
{
    // Reads the same containers as numberOfChildrenOfItem, so count and children agree. An index
    // out of range gives an empty item.
    if (item.isNull())
        return index >= 0 && index < m_extGroupItems.size() ? m_extGroupItems[index] : OutlineItem();
    const auto extItem = item.as<GenericExtItem>();
    const auto children = extItem ? m_outlineData.value(extItem.get()) : GenericExtItem::DepItems();
    return index >= 0 && index < qsizetype(children.size()) ? OutlineItem::of(children[size_t(index)]) : OutlineItem();
}

bool AppDepExtensionsVC::isItemExpandable(Platform::OutlineView&, const OutlineItem& item)
{
    // True also for an item without related files, which then expands to nothing.
    return item.is<GenericExtItem>();
}

bool AppDepExtensionsVC::isGroupItem(Platform::OutlineView&, const OutlineItem& item)
{
    // Texts are the section titles and the access row, so the access row also ends the section
    // above it in the checks for a following group row.
    return item.is<QString>();
}

bool AppDepExtensionsVC::shouldSelectItem(Platform::OutlineView&, const OutlineItem& item)
{
    return item.is<GenericExtItem>() || item.is<ExtensionDependencyItem>();
}

double AppDepExtensionsVC::heightOfRowByItem(Platform::OutlineView&, const OutlineItem& item)
{
    if (item.is<ExtensionDependencyItem>())
        return DependencyRowHeight;
    // The access row and the titles are both texts, so they are told apart by comparing with the
    // marker: 90 high against 30.
    if (const auto text = item.as<QString>())
        return *text == FullDiskAccessMarker ? FullDiskAccessRowHeight : SectionRowHeight;
    return ItemRowHeight;
}

bool AppDepExtensionsVC::isNextItemGroupForItem(const OutlineItem& item) const
{
    const qsizetype row = m_outlineView->rowForItem(item);
    // The very last row has no follower and answers false. For an item in row 4 with a title in
    // row 5 the answer is true.
    return row >= 0 && row + 1 < m_outlineView->numberOfRows() && m_outlineView->isGroupRow(row + 1);
}

QWidget* AppDepExtensionsVC::viewForTableColumn(
    Platform::OutlineView& outline, const QString& columnIdentifier, const OutlineItem& item)
{
    if (const auto extItem = item.as<GenericExtItem>()) {
        if (columnIdentifier != DepExtColumn)
            return nullptr;
        auto* cell = qobject_cast<AppDepExtensionsCellView*>(
            outline.makeViewWithIdentifier(AppDepExtensionsCellView::Identifier));
        if (!cell)
            return nullptr;
        // The actions and the item are set on each request, because a cell handed out by the
        // outline may have served another row before.
        cell->setActionsTarget(
            this, [this](QWidget* sender) { expandButtonPressed(sender); },
            [this](QWidget* sender) { checkBoxButtonPressed(sender); });
        cell->setExtensionItem(extItem, &outline);
        return cell;
    }
    if (const auto dependency = item.as<ExtensionDependencyItem>()) {
        auto* cell = qobject_cast<ExtItemDependencyCellView*>(
            outline.makeViewWithIdentifier(ExtItemDependencyCellView::Identifier));
        if (!cell)
            return nullptr;
        cell->tickerScrollView()->setStringValue(dependency->path());
        // The picture is asked for at 16 points times the screen's pixel ratio, 32 pixels at a
        // ratio of 2, so that it stays sharp.
        cell->imageView()->setPixmap(
            Platform::WorkspaceIcons::iconForFile(dependency->path()).pixmap(QSize(16, 16), cell->devicePixelRatioF()));
        cell->aliasIconView()->hide();
        cell->openButton()->hide();
        return cell;
    }
    const auto title = item.as<QString>();
    if (!title)
        return nullptr;
    // Must be tested before the titles below, or the marker text itself would be shown as a
    // section title. The cell reports back through grantAccessWindowClosed.
    if (*title == FullDiskAccessMarker) {
        auto* cell
            = qobject_cast<FullDiskAccessCellView*>(outline.makeViewWithIdentifier(FullDiskAccessCellView::Identifier));
        if (cell)
            cell->setListener(this);
        return cell;
    }
    // A browser's section shows the browser's picture beside its title.
    for (const auto& [type, info] : BrowsersInfo::shared()->infoByType()) {
        // The browser is recognised by comparing the title text with its group name, so both must
        // come from the same wording. A title that matches no browser falls through to the plain
        // label.
        if (info->groupName() != *title)
            continue;
        auto* cell
            = qobject_cast<GroupLabelWithIconCell*>(outline.makeViewWithIdentifier(GroupLabelWithIconCell::Identifier));
        if (!cell)
            return nullptr;
        cell->titleLabel()->setText(info->groupName());
        cell->titleImage()->setPixmap(info->icon().pixmap(
            QSize(GroupLabelWithIconCell::IconSide, GroupLabelWithIconCell::IconSide), cell->devicePixelRatioF()));
        return cell;
    }
    auto* label = qobject_cast<ExtGroupLabel*>(outline.makeViewWithIdentifier(ExtGroupLabel::Identifier));
    if (label)
        label->textField()->setText(*title);
    return label;
}

Platform::TableRowView* AppDepExtensionsVC::rowViewForItem(Platform::OutlineView& outline, const OutlineItem& item)
{
    // A new row view is tagged with its identifier so that the outline can hand it out again. The
    // static casts below rely on each identifier standing for one row class.
    const auto reuse = [&outline](const QString& identifier, auto make) -> Platform::TableRowView* {
        if (auto* reused = qobject_cast<Platform::TableRowView*>(outline.makeViewWithIdentifier(identifier)))
            return reused;
        Platform::TableRowView* made = make();
        Platform::OutlineView::setViewIdentifier(made, identifier);
        return made;
    };
    const bool lastInSection = isNextItemGroupForItem(item);
    if (item.is<GenericExtItem>()) {
        auto* row = static_cast<GenericExtensionsRowView*>(
            reuse(AppDepExtensionsRowView::Identifier, [] { return new AppDepExtensionsRowView; }));
        row->setIsLastInSection(lastInSection);
        return row;
    }
    if (item.is<ExtensionDependencyItem>()) {
        auto* row
            = static_cast<TreeItemRowView*>(reuse(QStringLiteral("TreeItemRow"), [] { return new TreeItemRowView; }));
        row->setRowBeforeGroupRow(lastInSection);
        return row;
    }
    return reuse(QStringLiteral("GroupRow"), [] { return new ApplicationGroupRowView; });
}

void AppDepExtensionsVC::didAddRowView(Platform::OutlineView& outline, Platform::TableRowView& rowView, qsizetype row)
{
    // Works out the same flag as rowViewForItem, but from the row number the outline gives on
    // adding the view, so a view is corrected if its neighbour has changed since. Views of titles
    // match neither cast and are left alone.
    const bool lastInSection = row + 1 < outline.numberOfRows() && outline.isGroupRow(row + 1);
    if (auto* extRow = qobject_cast<GenericExtensionsRowView*>(&rowView))
        extRow->setIsLastInSection(lastInSection);
    else if (auto* treeRow = qobject_cast<TreeItemRowView*>(&rowView))
        treeRow->setRowBeforeGroupRow(lastInSection);
}

void AppDepExtensionsVC::expandButtonPressed(QWidget* sender)
{
    const qsizetype row = m_outlineView->rowForView(sender);
    const OutlineItem item = row >= 0 ? m_outlineView->itemAtRow(row) : OutlineItem();
    // The check also covers a view outside the rows, which leaves the item empty. The cell is not
    // updated here; itemDidExpand and itemDidCollapse do that once the outline has changed.
    if (!item.is<GenericExtItem>())
        return;
    if (m_outlineView->isItemExpanded(item))
        m_outlineView->collapseItem(item);
    else
        m_outlineView->expandItem(item);
}

void AppDepExtensionsVC::refreshCellOfRow(qsizetype row, const std::function<void(AppDepExtensionsCellView&)>& update)
{
    if (row < 0)
        return;
    // The cast gives null for a row without a cell and for cells of other kinds, so callers may
    // pass any row.
    if (auto* cell = qobject_cast<AppDepExtensionsCellView*>(m_outlineView->viewAtColumn(0, row)))
        update(*cell);
}

void AppDepExtensionsVC::itemDidExpand(Platform::OutlineView& outline, const OutlineItem& item)
{
    refreshCellOfRow(outline.rowForItem(item), [](AppDepExtensionsCellView& cell) { cell.updateState(); });
}

void AppDepExtensionsVC::itemDidCollapse(Platform::OutlineView& outline, const OutlineItem& item)
{
    // The refresh carries no direction, so collapsing can share the path of expanding.
    itemDidExpand(outline, item);
}

void AppDepExtensionsVC::selectionDidChange(Platform::OutlineView& outline)
{
    refreshCellOfRow(outline.selectedRow(), [](AppDepExtensionsCellView& cell) { cell.wasSelected(); });
}

// ---- Layout --------------------------------------------------------------------------

void AppDepExtensionsVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void AppDepExtensionsVC::layoutSubviews()
{
    // With a band 33 high the middle is 16, so the box sits at y 8, and the title starts at x 30 +
    // 16 + 6 = 52. In a pane 500 wide, a sort button 80 wide starts at 500 - 16 - 80 = 404.
    constexpr int CheckboxX = 30;
    constexpr int Side = 16;
    constexpr int Spacing = 6;
    constexpr int Margin = 16;
    m_view->setGeometry(rect());
    const int midY = TopBandHeight / 2;
    m_selectAllCheckbox->setGeometry(CheckboxX, midY - Side / 2, Side, Side);
    const QSize selectAll = m_selectAllButton->sizeHint();
    m_selectAllButton->setGeometry(
        CheckboxX + Side + Spacing, midY - selectAll.height() / 2, selectAll.width(), selectAll.height());
    const QSize sort = m_sortButton->sizeHint();
    m_sortButton->setGeometry(width() - Margin - sort.width(), midY - sort.height() / 2, sort.width(), sort.height());
    // A pane lower than the band, such as 20 high, gives the outline height 0 instead of -13.
    m_outlineView->setGeometry(0, TopBandHeight, width(), std::max(0, height() - TopBandHeight));

    const QSize text = m_noExtensionLabel->sizeHint();
    // The notice grows with its text but is at least 240 wide: a text of 150 gives 240, one of 300
    // gives 340.
    m_noExtensionsView->resize(std::max(text.width() + 40, 240), text.height() + 20);
    m_noExtensionLabel->setGeometry(m_noExtensionsView->rect());
    // Centred, on whole points.
    m_noExtensionsView->move(
        (width() - m_noExtensionsView->width()) / 2, (height() - m_noExtensionsView->height()) / 2);
    m_noExtensionsView->raise();
}

void AppDepExtensionsVC::grantAccessWindowClosed()
{
    // The window may also have been closed without granting access; then the offer row stays as it
    // is.
    if (!FullDiskAccessManager::fullAccessGranted())
        return;
    const auto group = ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeBrowserExtensions, true);
    const auto finisher = SafariExtensionsScanFinisher::initWith(group);
    if (!finisher)
        return;
    const QPointer<AppDepExtensionsVC> self(this);
    // The callback holds the finisher too, which keeps it alive until the scan reports. The result
    // is dropped if the pane is gone or shows another group by then.
    finisher->scanWithCompletion([self, group, finisher](const SafariExtensionsScanFinisher::Items& added) {
        if (!self || self->m_extGroup != group)
            return;
        // Sorts even when nothing was added, because the access row goes away in this step. It
        // must also come before the row lookup: a newly found item has no row until the list is
        // rebuilt.
        self->applySorting();
        if (added.empty())
            return;
        const qsizetype row = self->m_outlineView->rowForItem(OutlineItem::of(added.front()));
        if (row >= 0)
            self->m_outlineView->selectRow(row);
    });
}
