/*
 * Feeds the applications outline from a presenter's tree and answers questions about that tree.
 * showDataOfPresenter() takes over the root and reloads; the outline calls back for child counts,
 * children, cells, row views and heights, with an empty outline item meaning the root. Expansion
 * is stored on the items themselves, written by the expand and collapse callbacks and read again
 * at the next reload. Searches and selection checks share one walk of the tree that a block can
 * stop, and selection changes are passed on to the delegate.
 */
#include "Views/Main/AppsListDataDisplayController.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListSection.h"
#include "Model/AppsList/RootAppsListItem.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/NSTableViewScrollTop.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Main/AppicationRowView.h"
#include "Views/Main/ApplicationGroupRowView.h"
#include "Views/Main/AppsListContentPresenter.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Main/AppsListSectionCellView.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

const QString GroupRowIdentifier = QStringLiteral("GroupRow");
const QString NotGroupRowIdentifier = QStringLiteral("NotGroupRow");

bool isSection(const AppsListDataDisplayController::Item& item)
{
    // A null item is no section, as the cast then gives null.
    return std::dynamic_pointer_cast<AppsListSection>(item) != nullptr;
}

} // namespace

AppsListDataDisplayController::AppsListDataDisplayController(
    AppsListDataDisplayControllerDelegate* delegate, AppsListOutlineView* outlineView)
    : m_delegate(delegate)
    , m_outlineView(outlineView)
    , m_rootItem(std::make_shared<RootAppsListItem>())
{
    // The factories come first, so that the outline can make whatever view it asks for once it has
    // its data source and delegate.
    registerViews();
    m_outlineView->setDataSource(this);
    m_outlineView->setDelegate(this);
}

AppsListDataDisplayController::~AppsListDataDisplayController()
{
    // The outline may outlive this object and would otherwise go on calling it.
    if (m_outlineView) {
        m_outlineView->setDelegate(nullptr);
        m_outlineView->setDataSource(nullptr);
    }
}

void AppsListDataDisplayController::registerViews()
{
    m_outlineView->registerViewFactory(AppicationCellView::Identifier, [this]() -> QWidget* {
        auto* cell = new AppicationCellView;
        // Connected once, when the cell is made, so a reused cell doesn't report a click twice.
        // The clicked signal is sent for a click, not when code sets the check state.
        QObject::connect(cell->checkbox(), &QAbstractButton::clicked, cell, [this, cell] {
            if (m_delegate)
                m_delegate->checkboxPressed(cell->checkbox());
        });
        return cell;
    });
    m_outlineView->registerViewFactory(
        AppsListSectionCellView::Identifier, []() -> QWidget* { return new AppsListSectionCellView; });
    m_outlineView->registerViewFactory(GroupRowIdentifier, []() -> QWidget* { return new ApplicationGroupRowView; });
    m_outlineView->registerViewFactory(NotGroupRowIdentifier, []() -> QWidget* { return new AppicationRowView; });
}

// Lists what a viewport full of application rows needs, a cell and a row view for each, without
// regard to sections. If ItemRowHeight were 50, a height of 520 would give ceil(10.4) = 11 rows
// plus the margin.
QStringList AppsListDataDisplayController::viewsOfFirstRows() const
{
    const double height = std::max(0, m_outlineView->viewport()->height());
    const int rows = int(std::ceil(height / ItemRowHeight)) + Platform::OutlineView::RowMargin;
    QStringList identifiers;
    for (int row = 0; row < rows; ++row)
        identifiers << AppicationCellView::Identifier << NotGroupRowIdentifier;
    return identifiers;
}

void AppsListDataDisplayController::makeViewsAhead(const QStringList& identifiers, std::function<bool()> stillWanted)
{
    m_outlineView->makeViewsAhead(identifiers, std::move(stillWanted));
}

void AppsListDataDisplayController::showDataOfPresenter(const AppsListContentPresenter& presenter)
{
    // The root must be in place before the reload, which reads it through the callbacks; a null
    // one is replaced by an empty tree.
    m_rootItem = presenter.buildRootItem();
    if (!m_rootItem)
        m_rootItem = std::make_shared<RootAppsListItem>();
    m_outlineView->setStartIndentationLevel(presenter.hasSections() ? 1 : 0);
    // Without animation: groups keep their state across reloads, and the
    // rows are laid out once.
    m_outlineView->reloadDataExpanding(rememberedExpandedItems());
}

QList<Platform::OutlineItem> AppsListDataDisplayController::rememberedExpandedItems() const
{
    QList<Platform::OutlineItem> expanded;
    // The walk reaches a parent before its children, so an expanded parent also comes first in the
    // result. Items without children are skipped, as there is nothing to expand.
    iterateAppsListItemsWithBlock([&expanded](const Item& item, bool&) {
        if (item->isExpanded() && item->displayCountOfChildren() > 0)
            expanded << outlineItemOf(item);
    });
    return expanded;
}

// The selection also affects the row just above it: with row 5 selected, row 4 gets the mark and
// the other visible application rows lose it. The selected row itself is left out.
void AppsListDataDisplayController::reloadUnselectedRowViews()
{
    const qsizetype selected = m_outlineView->selectedRow();
    for (qsizetype row : m_outlineView->rowsInRect(m_outlineView->visibleRect())) {
        if (row == selected)
            continue;
        Platform::TableRowView* rowView = m_outlineView->rowViewAtRow(row, false);
        if (!rowView)
            continue;
        if (auto* applicationRow = qobject_cast<AppicationRowView*>(rowView))
            applicationRow->setRowBeforeSelectedRow(selected >= 0 && selected == row + 1);
        rowView->update();
    }
}

bool AppsListDataDisplayController::isAllSelected() const
{
    // Starts from true, so an empty list counts as selected and items without a container don't
    // matter; the first item with something left to select ends the walk.
    bool all = true;
    iterateAllAppsContainersWithBlock([&all](const std::shared_ptr<AppsListEntry>& item, bool& stop) {
        const auto container = item->dependenciesContainer();
        if (container && !container->isAllPossibleSelected()) {
            all = false;
            stop = true;
        }
    });
    return all;
}

// Not the opposite of isAllSelected(): with only some of the items selected both are false, and
// with an empty list both are true.
bool AppsListDataDisplayController::isAllDeselected() const
{
    bool none = true;
    iterateAllAppsContainersWithBlock([&none](const std::shared_ptr<AppsListEntry>& item, bool& stop) {
        const auto container = item->dependenciesContainer();
        if (container && container->getRemoveState() != 0) {
            none = false;
            stop = true;
        }
    });
    return none;
}

void AppsListDataDisplayController::showItem(const Item& item)
{
    const qsizetype row = rowForItem(item);
    if (row >= 0)
        m_outlineView->scrollRowToVisible(row);
}

void AppsListDataDisplayController::selectItem(const Item& item)
{
    selectRowAlone(rowForItem(item), false, false);
}

void AppsListDataDisplayController::selectAndShowItem(const Item& item)
{
    selectRowAlone(rowForItem(item), true, false);
}

void AppsListDataDisplayController::selectAndShowAtTopItem(const Item& item)
{
    selectRowAlone(rowForItem(item), true, true);
}

// Shared by the three selecting methods. A negative row returns before the selection is touched,
// so asking for an item without a row keeps the current one.
void AppsListDataDisplayController::selectRowAlone(qsizetype row, bool show, bool atTop)
{
    if (row < 0)
        return;
    m_outlineView->selectRowIndexes({ row }, false);
    if (show && atTop)
        NSTableViewScrollTop::scrollToMakeRowVisibleAtTop(*m_outlineView, row);
    else if (show)
        m_outlineView->scrollRowToVisible(row);
}

bool AppsListDataDisplayController::selectAndShowItemWithDependencyPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::shared_ptr<AppsListEntry> found;
    // Looks in the binaries group of an entry's dependencies, either of which may be missing; the
    // first match in tree order wins.
    iterateAllAppsContainersWithBlock([&](const std::shared_ptr<AppsListEntry>& item, bool& stop) {
        const auto list = item->getDependencies();
        const auto executables = list ? list->getGroupWithName(AppDependencyGroup::GetBinariesGroupName()) : nullptr;
        if (executables && executables->getItemWithPath(path)) {
            found = item;
            stop = true;
        }
    });
    if (!found)
        return false;
    // Selected only after the walk, so that selection callbacks can't disturb the tree while it is
    // being read. The result tells that the path was found, even if the item has no row to select.
    selectAndShowItem(found);
    return true;
}

void AppsListDataDisplayController::iterateAppsListItemsWithBlock(
    const std::function<void(const Item&, bool&)>& block) const
{
    // The block gets the nodes below the root, not the root itself.
    bool stop = false;
    iterateChildrenOfAppsListItem(m_rootItem, block, stop);
}

void AppsListDataDisplayController::iterateChildrenOfAppsListItem(
    const Item& item, const std::function<void(const Item&, bool&)>& block, bool& stop) const
{
    if (!item)
        return;
    // One stop variable is shared by all levels, so setting it deep in the tree ends the outer
    // loops too. A parent goes to the block before its children.
    for (int64_t index = 0; index < item->displayCountOfChildren() && !stop; ++index) {
        const Item child = item->displayChildAtIndex(index);
        if (!child)
            continue;
        block(child, stop);
        if (!stop)
            iterateChildrenOfAppsListItem(child, block, stop);
    }
}

void AppsListDataDisplayController::iterateAllAppsContainersWithBlock(
    const std::function<void(const std::shared_ptr<AppsListEntry>&, bool&)>& block) const
{
    iterateAppsListItemsWithBlock([&block](const Item& item, bool& stop) {
        // Nodes that aren't entries are skipped, but the walk still goes down into their children.
        if (const auto entry = std::dynamic_pointer_cast<AppsListEntry>(item))
            block(entry, stop);
    });
}

bool AppsListDataDisplayController::isApplicationsListEmpty() const
{
    return !m_rootItem || m_rootItem->displayCountOfChildren() == 0;
}

bool AppsListDataDisplayController::applicationsListContainsItem(const Item& item) const
{
    if (!item)
        return false;
    bool found = false;
    iterateAppsListItemsWithBlock([&](const Item& node, bool& stop) {
        // Matches the very object, whether or not the outline has a row for it at the moment.
        if (node == item) {
            found = true;
            stop = true;
        }
    });
    return found;
}

qsizetype AppsListDataDisplayController::clickedRowIndex() const
{
    return m_outlineView->clickedRow();
}

qsizetype AppsListDataDisplayController::selectedRowIndex() const
{
    return m_outlineView->selectedRow();
}

std::shared_ptr<AppsListEntry> AppsListDataDisplayController::appItemAtRowIndex(qsizetype row) const
{
    return std::dynamic_pointer_cast<AppsListEntry>(itemOf(m_outlineView->itemAtRow(row)));
}

qsizetype AppsListDataDisplayController::rowForItem(const Item& item) const
{
    // A null item has no row; -1 is the answer that showItem() and selectRowAlone() test for.
    return item ? m_outlineView->rowForItem(outlineItemOf(item)) : -1;
}

Platform::OutlineItem AppsListDataDisplayController::outlineItemOf(const Item& item)
{
    return Platform::OutlineItem::of(item);
}

AppsListDataDisplayController::Item AppsListDataDisplayController::itemOf(const Platform::OutlineItem& item)
{
    return item.as<AppsListItem>();
}

qsizetype AppsListDataDisplayController::numberOfChildrenOfItem(
    Platform::OutlineView&, const Platform::OutlineItem& item)
{
    // Must choose the node the same way as childOfItem(), or the count and the children would come
    // from different nodes.
    const Item node = item ? itemOf(item) : m_rootItem;
    return node ? qsizetype(node->displayCountOfChildren()) : 0;
}

Platform::OutlineItem AppsListDataDisplayController::childOfItem(
    Platform::OutlineView&, qsizetype index, const Platform::OutlineItem& item)
{
    const Item node = item ? itemOf(item) : m_rootItem;
    return node ? outlineItemOf(node->displayChildAtIndex(index)) : Platform::OutlineItem();
}

bool AppsListDataDisplayController::isItemExpandable(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    // The root isn't substituted here, so an empty item is simply not expandable.
    const Item node = itemOf(item);
    return node && node->displayCountOfChildren() > 0;
}

QWidget* AppsListDataDisplayController::viewForTableColumn(
    Platform::OutlineView&, const QString&, const Platform::OutlineItem& item)
{
    const Item node = itemOf(item);
    // The column is ignored; the kind of node alone picks the cell, and a node of neither kind
    // gets none.
    if (const auto section = std::dynamic_pointer_cast<AppsListSection>(node))
        return makeGroupCell(section->name());
    if (const auto entry = std::dynamic_pointer_cast<AppsListEntry>(node))
        return makeApplicationCell(entry);
    return nullptr;
}

QWidget* AppsListDataDisplayController::makeGroupCell(const QString& title)
{
    auto* cell = qobject_cast<AppsListSectionCellView*>(
        m_outlineView->makeViewWithIdentifier(AppsListSectionCellView::Identifier));
    if (cell)
        cell->textField()->setText(title);
    return cell;
}

QWidget* AppsListDataDisplayController::makeApplicationCell(const std::shared_ptr<AppsListEntry>& item)
{
    auto* cell
        = qobject_cast<AppicationCellView*>(m_outlineView->makeViewWithIdentifier(AppicationCellView::Identifier));
    if (!cell)
        return nullptr;
    // The cell may have been made ahead or used for another item, so both the controller and the
    // item are set here.
    cell->setAppsListVC(m_delegate ? m_delegate->applicationsListViewController() : nullptr);
    cell->displayAppsContainer(item);
    return cell;
}

Platform::TableRowView* AppsListDataDisplayController::rowViewForItem(
    Platform::OutlineView& outline, const Platform::OutlineItem& item)
{
    const Item node = itemOf(item);
    if (isSection(node))
        return qobject_cast<Platform::TableRowView*>(outline.makeViewWithIdentifier(GroupRowIdentifier));
    auto* rowView = qobject_cast<AppicationRowView*>(outline.makeViewWithIdentifier(NotGroupRowIdentifier));
    if (!rowView)
        return nullptr;
    const qsizetype row = outline.rowForItem(item);
    // What depends on the position is set anew, because a row view can come back for another row.
    rowView->setRowIndex(row);
    rowView->setRowBeforeGroupRow(row >= 0 && isSection(itemOf(outline.itemAtRow(row + 1))));
    // Without the test for row >= 0, a row of -1 would make row + 1 equal 0 and match a selected
    // first row.
    rowView->setRowBeforeSelectedRow(row >= 0 && outline.selectedRow() == row + 1);
    return rowView;
}

double AppsListDataDisplayController::heightOfRowByItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    // Application rows must keep to ItemRowHeight, by which viewsOfFirstRows() works out how many
    // rows fit.
    return isSection(itemOf(item)) ? SectionRowHeight : ItemRowHeight;
}

bool AppsListDataDisplayController::isGroupItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    return isSection(itemOf(item));
}

bool AppsListDataDisplayController::shouldSelectItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    return !isSection(itemOf(item));
}

void AppsListDataDisplayController::itemDidExpand(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    // Kept on the item, because rememberedExpandedItems() reads it to open the same nodes at the
    // next reload.
    if (const Item node = itemOf(item))
        node->setIsExpanded(true);
}

void AppsListDataDisplayController::itemDidCollapse(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    // Has to be recorded as well, or the collapsed node would open again at the next reload.
    if (const Item node = itemOf(item))
        node->setIsExpanded(false);
}

void AppsListDataDisplayController::selectionIsChanging(Platform::OutlineView&)
{
    if (m_delegate)
        m_delegate->onOutlineViewSelectionIsChanging(this);
}

void AppsListDataDisplayController::selectionDidChange(Platform::OutlineView&)
{
    // The delegate gets this object, which it can ask for the selected row and the item in it.
    if (m_delegate)
        m_delegate->onOutlineViewSelectionDidChange(this);
}
