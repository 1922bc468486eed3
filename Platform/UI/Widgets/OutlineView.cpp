/*
 * Shows a tree from a data source as a scrolling list, with widgets for the rows in or near the
 * visible part. rebuildRows flattens the expanded tree into m_rows, computeGeometry stacks the
 * heights, and layoutRowsNow recycles the views of rows that left the range and fills those that
 * came into it. Views come from the delegate or a pool, and m_onScreen maps row numbers to the
 * ones in use. Since that map goes by number, reloadData empties it before it rebuilds the rows.
 * While the outline is hidden, layout is just noted as pending.
 */
#include "Platform/UI/Widgets/OutlineView.h"

#include "Platform/UI/Widgets/OutlineExpansionAnimation.h"
#include "Platform/UI/Widgets/TableRowView.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

// Marks a view that m_createdViews has counted, so one that comes back from the pool is not
// counted again.
const char* const KnownProperty = "briskoOutlineKnownView";
const QString DefaultRowViewIdentifier = QStringLiteral("NSTableViewRowViewKey");

} // namespace

OutlineView::OutlineView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area's viewport draws on the Base role, and the cells inside
    // it would inherit it: their labels would draw in the Text colour
    // (black) whatever text colour they set. The outline's background is
    // its Window colour, so its cells draw in the colours they ask for.
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setBackgroundColor(Qt::white);
}

OutlineView::~OutlineView()
{
    // The delegate may be gone already; nothing is told any more.
    m_delegate = nullptr;
}

void OutlineView::setColumns(const QList<TableColumn>& columns)
{
    // There is at least one column, so an empty list becomes a single column of width 100. Cells
    // are made per column, which is why the views in use are all given back and made anew.
    m_columns = columns.isEmpty() ? QList<TableColumn> { { QStringLiteral("main"), 100 } } : columns;
    recycleAll();
    layoutRows();
}

void OutlineView::setFloatsGroupRows(bool floats)
{
    m_floatsGroupRows = floats;
    layoutRows();
}

void OutlineView::setGridColor(const QColor& color)
{
    m_gridColor = color;
    // Rows on screen are recoloured here; later ones get the colour in materialize.
    for (OnScreen& views : m_onScreen)
        views.rowView->setSeparatorColor(color);
    viewport()->update();
}

void OutlineView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, color.isValid() ? color : QColor(Qt::transparent));
    viewport()->setPalette(palette);
}

void OutlineView::registerViewFactory(const QString& identifier, ViewFactory factory)
{
    m_viewPool.registerViewFactory(identifier, std::move(factory));
}

void OutlineView::setViewIdentifier(QWidget* view, const QString& identifier)
{
    ReusableViewPool::setViewIdentifier(view, identifier);
}

QString OutlineView::viewIdentifier(const QWidget* view)
{
    return ReusableViewPool::viewIdentifier(view);
}

QWidget* OutlineView::makeViewWithIdentifier(const QString& identifier)
{
    // A cell of the row view being filled is taken first: it needs no new
    // parent.
    return m_viewPool.makeViewWithIdentifier(identifier, m_fillingRowView.data());
}

void OutlineView::makeViewAhead(const QString& identifier)
{
    m_viewPool.makeViewAhead(identifier, viewport());
}

void OutlineView::makeViewsAhead(const QStringList& identifiers, std::function<bool()> stillWanted)
{
    // The timer is kept after it stops, so a further call does nothing, even when the first list
    // is done.
    if (m_viewsAheadTimer)
        return;
    m_viewsAhead = identifiers;
    m_viewsAheadWanted = std::move(stillWanted);
    // A timer of no interval comes once the loop has handled what was
    // waiting, one view a turn.
    m_viewsAheadTimer = new QTimer(this);
    m_viewsAheadTimer->setInterval(0);
    connect(m_viewsAheadTimer, &QTimer::timeout, this, [this] {
        // The question is put before each view, and a no drops the rest of the list. The function
        // must be callable if there are identifiers, because it is called without a test.
        if (m_viewsAhead.isEmpty() || !m_viewsAheadWanted()) {
            m_viewsAhead.clear();
            m_viewsAheadTimer->stop();
            return;
        }
        makeViewAhead(m_viewsAhead.takeFirst());
    });
    m_viewsAheadTimer->start();
}

// ---- The tree ------------------------------------------------------------

void OutlineView::rebuildRows()
{
    // Expansion marks of items that no longer exist are dropped first, so they do not pile up over
    // reloads.
    for (auto it = m_expanded.begin(); it != m_expanded.end();) {
        if (it->expired())
            it = m_expanded.erase(it);
        else
            ++it;
    }
    m_rows.clear();
    // A null item stands for the root, which has no row itself: its children get parent row -1 and
    // level 0.
    if (m_dataSource)
        appendChildren(OutlineItem(), -1, 0);
    computeGeometry();
}

// Appends the children depth first, each followed by its own visible descendants. An expanded A
// with children A1 and A2, followed by B, gives rows 0 to 3 with parent rows -1, 0, 0 and -1. A
// parent thus comes before its children, and its row number is the size less one right after it
// was added.
void OutlineView::appendChildren(const OutlineItem& parent, qsizetype parentRow, int level)
{
    const qsizetype count = m_dataSource->numberOfChildrenOfItem(*this, parent);
    for (qsizetype i = 0; i < count; ++i) {
        Row row;
        row.item = m_dataSource->childOfItem(*this, i, parent);
        row.level = level;
        row.parent = parentRow;
        row.group = m_delegate && m_delegate->isGroupItem(*this, row.item);
        row.expandable = m_dataSource->isItemExpandable(*this, row.item);
        // A mark counts only while the item is expandable, so an item that lost its children for a
        // time opens again when they return.
        row.expanded = row.expandable && isMarkedExpanded(row.item);
        m_rows.push_back(row);
        if (row.expanded)
            appendChildren(row.item, qsizetype(m_rows.size()) - 1, level + 1);
    }
}

void OutlineView::computeGeometry()
{
    double y = 0;
    for (size_t index = 0; index < m_rows.size(); ++index) {
        Row& row = m_rows[index];
        const double height = m_delegate ? m_delegate->heightOfRowByItem(*this, row.item) : -1;
        // A negative height from the delegate, or no delegate, means the outline's standard row
        // height.
        row.naturalHeight = height < 0 ? m_rowHeight : height;
        row.y = y;
        // The animated height also moves the rows below: a row of 20 at factor 0.5 takes 10, and
        // the next one starts 10 higher. The natural height is kept beside it for the cells.
        row.height = m_expansion ? row.naturalHeight * m_expansion->heightFactor(qsizetype(index)) : row.naturalHeight;
        y += row.height;
    }
    updateScrollRange();
}

double OutlineView::contentHeight() const
{
    return m_rows.empty() ? 0 : m_rows.back().y + m_rows.back().height;
}

void OutlineView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    // Rounding up keeps the last fraction of a pixel within reach: content of 250.3 in a viewport
    // of 200 gives a maximum of 51.
    const int maximum = std::max(0, int(std::ceil(contentHeight() - viewport()->height())));
    bar->setRange(0, maximum);
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(int(m_rowHeight));
}

void OutlineView::reloadData()
{
    // An expansion is tied to row numbers of the present m_rows, so it has to end before they are
    // rebuilt.
    finishExpansion();
    ++m_reloads;
    m_lastReload
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
    const QList<qsizetype> selection = m_selection;
    // The views go back while m_rows still describes them, so the delegate hears of their removal
    // with the old row numbers.
    recycleAll();
    rebuildRows();
    m_selection.clear();
    // The selection is kept by row number and not by item. With rows 2 and 7 selected and 5 rows
    // left, row 2 stays selected and row 7 is dropped.
    for (qsizetype row : selection) {
        if (row < numberOfRows())
            m_selection.append(row);
    }
    m_clickedRow = -1;
    layoutRows();
    // Rows that went took their selection with them: what acts on the
    // selection follows, as after any other change of it.
    if (m_selection.size() != selection.size()) {
        if (m_delegate)
            m_delegate->selectionDidChange(*this);
        emit selectionChanged();
    }
}

void OutlineView::reloadItem(const OutlineItem&, bool)
{
    // Rows are cheap to read again; the whole tree keeps its places.
    reloadData();
}

void OutlineView::reloadDataForRows(const QList<qsizetype>& rows)
{
    // Rows without views need nothing, since their cells are filled when they come on screen. The
    // tree and the row heights are not read again here.
    for (qsizetype row : rows) {
        if (m_onScreen.contains(row))
            recycle(row);
    }
    layoutRows();
}

void OutlineView::noteHeightOfRowsChanged()
{
    finishExpansion();
    computeGeometry();
    layoutRows();
}

OutlineItem OutlineView::itemAtRow(qsizetype row) const
{
    return row >= 0 && row < numberOfRows() ? m_rows[size_t(row)].item : OutlineItem();
}

qsizetype OutlineView::rowForItem(const OutlineItem& item) const
{
    if (item.isNull())
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].item == item)
            return qsizetype(i);
    }
    return -1;
}

int OutlineView::levelForRow(qsizetype row) const
{
    return row >= 0 && row < numberOfRows() ? m_rows[size_t(row)].level : -1;
}

int OutlineView::levelForItem(const OutlineItem& item) const
{
    return levelForRow(rowForItem(item));
}

OutlineItem OutlineView::parentForItem(const OutlineItem& item) const
{
    const qsizetype row = rowForItem(item);
    // A top-level item has parent row -1, for which itemAtRow gives a null item; an item without a
    // row gets the same answer.
    return row < 0 ? OutlineItem() : itemAtRow(m_rows[size_t(row)].parent);
}

bool OutlineView::isGroupRow(qsizetype row) const
{
    return row >= 0 && row < numberOfRows() && m_rows[size_t(row)].group;
}

// ---- Geometry ------------------------------------------------------------

QRectF OutlineView::rectOfRow(qsizetype row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    const Row& r = m_rows[size_t(row)];
    return { 0, r.y, double(viewport()->width()), r.height };
}

qsizetype OutlineView::rowAtPoint(const QPointF& point) const
{
    if (m_rows.empty() || point.y() < 0 || point.y() >= contentHeight())
        return -1;
    // Finds the first row that starts below the point and takes the one before it. With rows at 0,
    // 20 and 50, a y of 20 finds the third row and returns row 1. This relies on y never falling
    // from row to row. Rows shrunk to no height share their y with the next row and are passed
    // over.
    const auto found
        = std::upper_bound(m_rows.begin(), m_rows.end(), point.y(), [](double y, const Row& row) { return y < row.y; });
    return qsizetype(found - m_rows.begin()) - 1;
}

QList<qsizetype> OutlineView::rowsInRect(const QRectF& rect) const
{
    QList<qsizetype> rows;
    if (m_rows.empty() || rect.isEmpty())
        return rows;
    qsizetype first = std::max<qsizetype>(0, rowAtPoint(QPointF(0, std::max(0.0, rect.top()))));
    for (qsizetype row = first; row < numberOfRows() && m_rows[size_t(row)].y < rect.bottom(); ++row)
        rows.append(row);
    return rows;
}

QRectF OutlineView::visibleRect() const
{
    return { 0, double(verticalScrollBar()->value()), double(viewport()->width()), double(viewport()->height()) };
}

QRectF OutlineView::frameOfOutlineCellAtRow(qsizetype row) const
{
    if (row < 0 || row >= numberOfRows() || m_outlineCellWidth <= 0)
        return {};
    const Row& r = m_rows[size_t(row)];
    if (r.group || !r.expandable)
        return {};
    double x = 0;
    // The frame is in the row view's own coordinates: the widths of the columns before the outline
    // column, then the indentation. At level 2 with 16 per level in the first column, x is 32.
    for (int column = 0; column < m_outlineColumn && column < m_columns.size(); ++column)
        x += m_columns[column].width;
    return { x + m_indentationPerLevel * r.level, 0, m_outlineCellWidth, r.naturalHeight };
}

QRectF OutlineView::frameOfCellAtColumn(int column, qsizetype row) const
{
    if (row < 0 || row >= numberOfRows())
        return {};
    const Row& r = m_rows[size_t(row)];
    const double width = viewport()->width();
    // A row that grows or shrinks shows its cells whole, cut by its view.
    if (r.group)
        return { 0, 0, width, r.naturalHeight };
    double x = 0;
    for (int i = 0; i < column && i < m_columns.size(); ++i)
        x += m_columns[i].width;
    // The last column takes what is left of the width: in a viewport of 300, columns of 100 and 80
    // get 100 and 200.
    double w = column == m_columns.size() - 1 ? std::max(0.0, width - x) : m_columns.value(column).width;
    if (column == m_outlineColumn) {
        // The outline column gives up room on its left for indentation and the disclosure cell,
        // whether or not the row is expandable, so texts of one level line up.
        const double indent = m_indentationPerLevel * r.level + m_outlineCellWidth;
        x += indent;
        w = std::max(0.0, w - indent);
    }
    return { x, 0, w, r.naturalHeight };
}

void OutlineView::scrollRowToVisible(qsizetype row)
{
    const QRectF rect = rectOfRow(row);
    // An unknown row and one without height have an empty rectangle and cause no scrolling.
    if (rect.isEmpty())
        return;
    const QRectF visible = visibleRect();
    // Scrolls by the least that shows the row. With 200 visible from 0, a row from 300 to 320
    // scrolls to 120.
    if (rect.top() < visible.top())
        scrollToPoint(rect.top());
    else if (rect.bottom() > visible.bottom())
        scrollToPoint(rect.bottom() - visible.height());
}

void OutlineView::scrollToPoint(double y)
{
    verticalScrollBar()->setValue(int(std::lround(y)));
}

double OutlineView::documentY(const QPoint& viewportPoint) const
{
    return viewportPoint.y() + verticalScrollBar()->value();
}

// ---- Views on screen -----------------------------------------------------

void OutlineView::recycle(qsizetype row)
{
    // The entry leaves the map before the delegate is told, so the row already counts as off
    // screen during that call.
    OnScreen views = m_onScreen.take(row);
    if (!views.rowView)
        return;
    if (m_delegate)
        m_delegate->didRemoveRowView(*this, *views.rowView, row);
    for (QWidget* cell : views.cells)
        m_viewPool.recycleView(cell);
    views.rowView->setFloating(false);
    m_viewPool.recycleView(views.rowView);
}

void OutlineView::recycleAll()
{
    // The keys are copied because recycle removes entries from the map.
    const QList<qsizetype> rows = m_onScreen.keys();
    for (qsizetype row : rows)
        recycle(row);
    m_floatingRow = -1;
}

OutlineView::OnScreen OutlineView::materialize(qsizetype row)
{
    // This refers into m_rows, so the delegate must not reload the outline while it is asked for
    // views.
    const Row& r = m_rows[size_t(row)];
    OnScreen views;
    // The delegate's row view comes first, then one from the pool, then a new one. The new one
    // gets the default identifier, under which it can be found again after recycling.
    views.rowView = m_delegate ? m_delegate->rowViewForItem(*this, r.item) : nullptr;
    if (!views.rowView)
        views.rowView = qobject_cast<TableRowView*>(makeViewWithIdentifier(DefaultRowViewIdentifier));
    if (!views.rowView) {
        views.rowView = new TableRowView;
        setViewIdentifier(views.rowView, DefaultRowViewIdentifier);
    }
    auto countIfNew = [this](QWidget* view) {
        if (!view->property(KnownProperty).toBool()) {
            view->setProperty(KnownProperty, true);
            ++m_createdViews;
        }
    };
    countIfNew(views.rowView);
    if (views.rowView->parentWidget() != viewport())
        views.rowView->setParent(viewport());
    views.rowView->setGroupRowStyle(r.group);
    views.rowView->setSeparatorColor(m_gridColor);
    if (m_delegate) {
        // A group row has one cell across all columns and is asked for once, without a column
        // identifier.
        const QStringList identifiers = r.group ? QStringList { QString() } : [this] {
            QStringList all;
            for (const TableColumn& column : m_columns)
                all << column.identifier;
            return all;
        }();
        // While the delegate makes the cells, makeViewWithIdentifier can prefer cells that are
        // already inside this row view. The former value is put back afterwards, so making one row
        // within another works.
        const QPointer<TableRowView> filling = std::exchange(m_fillingRowView, views.rowView);
        for (const QString& identifier : identifiers) {
            QWidget* cell = m_delegate->viewForTableColumn(*this, identifier, r.item);
            if (!cell)
                continue;
            countIfNew(cell);
            if (cell->parentWidget() != views.rowView)
                cell->setParent(views.rowView);
            views.cells << cell;
        }
        m_fillingRowView = filling;
    }
    return views;
}

void OutlineView::placeRow(qsizetype row, OnScreen& views)
{
    const Row& r = m_rows[size_t(row)];
    const int offset = verticalScrollBar()->value();
    // Turns the place in the document into one in the viewport: a row at y 120.4 with the scroll
    // bar at 100 lands at 20.
    views.rowView->setGeometry(0, int(std::lround(r.y)) - offset, viewport()->width(), int(std::lround(r.height)));
    views.rowView->setDisclosure(frameOfOutlineCellAtRow(row), r.expanded);
    for (int i = 0; i < views.cells.size(); ++i) {
        const int column = r.group ? 0 : i;
        const QRectF frame
            = r.group ? QRectF(0, 0, viewport()->width(), r.naturalHeight) : frameOfCellAtColumn(column, row);
        views.cells[i]->setGeometry(frame.toRect());
        views.cells[i]->show();
    }
    views.rowView->show();
}

void OutlineView::layoutRows()
{
    // A hidden outline makes no views: it lays its rows out when it is
    // shown, or when someone asks for a row's views.
    if (!isVisible()) {
        m_layoutPending = true;
        m_viewPool.hidePooledViews();
        return;
    }
    layoutRowsNow();
}

void OutlineView::layoutPendingRows()
{
    if (m_layoutPending)
        layoutRowsNow();
}

void OutlineView::layoutRowsNow()
{
    // Delegate calls and size changes during a layout can ask for another one. The inner request
    // returns at once, so the loops below are not run inside themselves.
    if (m_layingOut)
        return;
    m_layoutPending = false;
    m_layingOut = true;
    qsizetype first = 0;
    // An empty range to begin with: without rows, every view on screen is recycled and none is
    // made.
    qsizetype last = -1;
    if (!m_rows.empty()) {
        const QRectF visible = visibleRect();
        const qsizetype top = std::max<qsizetype>(0, rowAtPoint(QPointF(0, visible.top())));
        // The lower edge is exclusive, so a visible part from 100 to 300 asks for the row at 299.
        // If the content ends above that, the answer is -1 and the last row is taken.
        qsizetype bottom = rowAtPoint(QPointF(0, std::max(visible.top(), visible.bottom() - 1)));
        if (bottom < 0)
            bottom = numberOfRows() - 1;
        // Some rows beyond both edges are kept ready, limited to rows that exist.
        first = std::max<qsizetype>(0, top - RowMargin);
        last = std::min<qsizetype>(numberOfRows() - 1, bottom + RowMargin);
    }
    const QList<qsizetype> shown = m_onScreen.keys();
    // Recycling comes before making, so the views of rows that left can serve the rows that arrive
    // in this same pass.
    for (qsizetype row : shown) {
        if (row < first || row > last)
            recycle(row);
    }
    for (qsizetype row = first; row <= last; ++row) {
        auto found = m_onScreen.find(row);
        if (found == m_onScreen.end()) {
            found = m_onScreen.insert(row, materialize(row));
            placeRow(row, *found);
            // A view from the pool may still be where it was, showing
            // another row.
            found->rowView->update();
            if (m_delegate)
                m_delegate->didAddRowView(*this, *found->rowView, row);
        } else {
            placeRow(row, *found);
        }
    }
    // This follows the loop because placeRow puts each row at its ordinary place, which would undo
    // the pinning.
    placeFloatingGroupRow();
    refreshSelectionFlags();
    m_viewPool.hidePooledViews();
    m_layingOut = false;
}

void OutlineView::placeFloatingGroupRow()
{
    if (m_floatingRow >= 0) {
        if (auto found = m_onScreen.find(m_floatingRow); found != m_onScreen.end())
            found->rowView->setFloating(false);
        m_floatingRow = -1;
    }
    if (!m_floatsGroupRows || m_rows.empty())
        return;
    const double top = visibleRect().top();
    const qsizetype firstVisible = rowAtPoint(QPointF(0, top));
    if (firstVisible < 0)
        return;
    qsizetype group = -1;
    // Walks up from the first visible row to the group it belongs to; that row may itself be the
    // group row.
    for (qsizetype row = firstVisible; row >= 0; --row) {
        if (m_rows[size_t(row)].group) {
            group = row;
            break;
        }
    }
    // A group row that starts at or below the top edge is fully in its own place and needs no
    // pinning.
    if (group < 0 || m_rows[size_t(group)].y >= top)
        return;
    // The group row may lie far above the laid-out range, in which case the loop in layoutRowsNow
    // has recycled it and it is made again here.
    auto found = m_onScreen.find(group);
    if (found == m_onScreen.end())
        found = m_onScreen.insert(group, materialize(group));
    placeRow(group, *found);
    // Pinned to the top, pushed up by the next group row as it arrives.
    double y = 0;
    for (qsizetype row = group + 1; row < numberOfRows(); ++row) {
        if (m_rows[size_t(row)].group) {
            // With the top at 500, a pinned row of 24 and the next group at 515, y is -9: the
            // pinned row ends where the next one starts. While the next group is further away, the
            // result stays 0.
            y = std::min(0.0, m_rows[size_t(row)].y - top - m_rows[size_t(group)].height);
            break;
        }
    }
    found->rowView->move(0, int(std::lround(y)));
    found->rowView->setFloating(true);
    found->rowView->raise();
    m_floatingRow = group;
}

qsizetype OutlineView::rowForView(const QWidget* view) const
{
    // A pending layout is done first even in this const method, as the answer is read from the
    // views on screen.
    const_cast<OutlineView*>(this)->layoutPendingRows();
    // Climbs from the view through its parents until one is a row view, so any widget inside a
    // cell finds its row. The viewport ends the search.
    for (const QWidget* current = view; current; current = current->parentWidget()) {
        for (auto it = m_onScreen.constBegin(); it != m_onScreen.constEnd(); ++it) {
            if (it->rowView == current)
                return it.key();
        }
        if (current == viewport())
            break;
    }
    return -1;
}

TableRowView* OutlineView::rowViewAtRow(qsizetype row, bool make)
{
    layoutPendingRows();
    if (auto found = m_onScreen.find(row); found != m_onScreen.end())
        return found->rowView;
    // Without make, only a row that already has views is answered. One made here outside the
    // laid-out range lasts until the next layout recycles it.
    if (!make || row < 0 || row >= numberOfRows())
        return nullptr;
    auto inserted = m_onScreen.insert(row, materialize(row));
    placeRow(row, *inserted);
    return inserted->rowView;
}

QWidget* OutlineView::viewAtColumn(int column, qsizetype row, bool make)
{
    if (!rowViewAtRow(row, make))
        return nullptr;
    // A group row gives its one cell for whatever column is asked; a missing cell gives null.
    return m_onScreen.value(row).cells.value(isGroupRow(row) ? 0 : column);
}

// ---- Events --------------------------------------------------------------

bool OutlineView::viewportEvent(QEvent* event)
{
    return QAbstractScrollArea::viewportEvent(event);
}

void OutlineView::scrollContentsBy(int, int)
{
    // The base class is not asked to move anything: each row is placed anew from the scroll bar's
    // value.
    layoutRows();
}

qsizetype OutlineView::materializedRowCount() const
{
    const_cast<OutlineView*>(this)->layoutPendingRows();
    return m_onScreen.size();
}

qsizetype OutlineView::createdViewCount() const
{
    const_cast<OutlineView*>(this)->layoutPendingRows();
    return m_createdViews;
}

void OutlineView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    layoutPendingRows();
}

void OutlineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The range comes first because setting it can change the scroll position, from which the
    // layout works out the visible rows.
    updateScrollRange();
    layoutRows();
}

} // namespace Platform
