// The outline's selection and the input that changes it: the keys, the
// clicks (the disclosure triangle's among them) and the context menu's row.
#include "Platform/UI/Widgets/OutlineView.h"

#include "Platform/UI/Widgets/TableCellView.h"
#include "Platform/UI/Widgets/TableRowView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace Platform {

// Returns a sorted copy. m_selection itself keeps the order in which rows were picked: clicking
// row 5 and then Control-clicking row 2 leaves {5, 2} there and gives {2, 5} here.
QList<qsizetype> OutlineView::selectedRows() const
{
    QList<qsizetype> rows = m_selection;
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool OutlineView::canSelect(qsizetype row)
{
    if (row < 0 || row >= numberOfRows())
        return false;
    return !m_delegate || m_delegate->shouldSelectItem(*this, m_rows[size_t(row)].item);
}

// Replaces the selection, dropping repeats and rows out of range and keeping first-seen order. The
// delegate's shouldSelectItem is not asked here: moveSelection and mousePressEvent go through
// canSelect beforehand, selectRowIndexes does not.
void OutlineView::changeSelection(QList<qsizetype> rows, bool changing)
{
    QList<qsizetype> unique;
    for (qsizetype row : rows) {
        if (row >= 0 && row < numberOfRows() && !unique.contains(row))
            unique.append(row);
    }
    // The last row wins, so extending {2} with 5 under single selection gives {2, 5} and then {5}.
    if (!m_allowsMultipleSelection && unique.size() > 1)
        unique = { unique.last() };
    // Returning here keeps the delegate and selectionChanged quiet when nothing changed. The
    // comparison minds order, so {2, 5} against {5, 2} counts as a change.
    if (unique == m_selection)
        return;
    // Stored before the callbacks run, so the delegate already reads the new selection in
    // selectionIsChanging. A mouse press passes changing as true; selectRowIndexes and deselectAll
    // pass false.
    m_selection = unique;
    refreshSelectionFlags();
    if (m_delegate) {
        if (changing)
            m_delegate->selectionIsChanging(*this);
        m_delegate->selectionDidChange(*this);
    }
    emit selectionChanged();
}

void OutlineView::selectRowIndexes(const QList<qsizetype>& rows, bool extend)
{
    QList<qsizetype> selection = extend ? m_selection : QList<qsizetype>();
    for (qsizetype row : rows) {
        if (row >= 0 && row < numberOfRows())
            selection.append(row);
    }
    changeSelection(selection, false);
}

void OutlineView::deselectAll()
{
    changeSelection({}, false);
}

// Works on the rows in m_onScreen only. It has to run after a change of selection or of focus,
// because the row views are told their state here.
void OutlineView::refreshSelectionFlags()
{
    const bool emphasized = hasFocus() && isActiveWindow();
    for (auto it = m_onScreen.begin(); it != m_onScreen.end(); ++it) {
        const qsizetype row = it.key();
        TableRowView* rowView = it->rowView;
        rowView->setEmphasized(emphasized);
        rowView->setSelected(isRowSelected(row));
        rowView->setNextRowSelected(isRowSelected(row + 1));
        rowView->setPreviousRowSelected(isRowSelected(row - 1));
        for (QWidget* cell : it->cells) {
            if (auto* cellView = qobject_cast<TableCellView*>(cell))
                cellView->setBackgroundStyle(rowView->interiorBackgroundStyle());
        }
    }
}

void OutlineView::moveSelection(int direction, bool extend)
{
    // With nothing selected the walk starts just outside the rows: -1 going down makes row 0 the
    // first candidate, numberOfRows() going up makes it the last row.
    qsizetype row = selectedRow();
    if (row < 0)
        row = direction > 0 ? -1 : numberOfRows();
    for (qsizetype next = row + direction; next >= 0 && next < numberOfRows(); next += direction) {
        if (!canSelect(next))
            continue;
        selectRow(next, extend && m_allowsMultipleSelection);
        scrollRowToVisible(next);
        return;
    }
}

// ---- Keys, clicks and the context menu -----------------------------------

void OutlineView::keyPressEvent(QKeyEvent* event)
{
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const OutlineItem selected = itemAtRow(selectedRow());
    switch (event->key()) {
    case Qt::Key_Up:
        moveSelection(-1, extend);
        return;
    case Qt::Key_Down:
        moveSelection(+1, extend);
        return;
    case Qt::Key_Left:
        if (selected && isItemExpanded(selected)) {
            collapseItem(selected);
            return;
        }
        break;
    case Qt::Key_Right:
        if (selected && !isItemExpanded(selected) && m_dataSource && m_dataSource->isItemExpandable(*this, selected)) {
            expandItem(selected);
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

void OutlineView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const qsizetype row = rowAtPoint(QPointF(point.x(), documentY(point)));
    // Recorded before the button test, so presses of the other buttons set the clicked row too.
    m_clickedRow = row;
    if (event->button() != Qt::LeftButton)
        return;
    if (row >= 0) {
        // The outline cell's frame is relative to its row, so it is moved down by the row's top to
        // match the document coordinates of the click.
        const QRectF disclosure = frameOfOutlineCellAtRow(row).translated(0, rectOfRow(row).top());
        if (disclosure.contains(QPointF(point.x(), documentY(point)))) {
            // The triangle opens and closes its item animated. A click while
            // the rows still move goes on from where that animation ends (a
            // second click on a closing item opens it again).
            const OutlineItem item = itemAtRow(row);
            // The item is held rather than its row number, because ending the animation may remove
            // or renumber rows; it is looked up again before it is animated.
            finishExpansion();
            if (rowForItem(item) >= 0)
                animateExpansionOfItem(item, !isItemExpanded(item));
            return;
        }
    }
    if (row < 0) {
        if (m_allowsEmptySelection)
            changeSelection({}, true);
    } else if (canSelect(row)) {
        const bool toggle = event->modifiers().testFlag(Qt::ControlModifier) && m_allowsMultipleSelection;
        const bool range = event->modifiers().testFlag(Qt::ShiftModifier) && m_allowsMultipleSelection;
        QList<qsizetype> selection;
        if (toggle) {
            selection = m_selection;
            if (selection.contains(row))
                selection.removeAll(row);
            else
                selection.append(row);
        } else if (range && selectedRow() >= 0) {
            // Both ends are included and refused rows are left out: with row 2 selected and a
            // Shift-click on 5, a refusal of 4 gives {2, 3, 5}. The result replaces the earlier
            // selection.
            for (qsizetype r = std::min(row, selectedRow()); r <= std::max(row, selectedRow()); ++r) {
                if (canSelect(r))
                    selection.append(r);
            }
        } else {
            selection = { row };
        }
        // Control-clicking the sole selected row empties the list; putting m_selection back makes
        // changeSelection return without notifying.
        if (selection.isEmpty() && !m_allowsEmptySelection)
            selection = m_selection;
        changeSelection(selection, true);
    }
    // Runs for a left press even when the selection stayed the same, for instance on a refused
    // row.
    if (m_action)
        m_action();
}

void OutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_clickedRow = rowAtPoint(QPointF(point.x(), documentY(point)));
    if (m_doubleAction)
        m_doubleAction();
}

void OutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    const qsizetype row = rowAtPoint(QPointF(event->pos().x(), documentY(event->pos())));
    m_clickedRow = row;
    if (!m_menu)
        return;
    if (m_menuNeedsUpdate) {
        m_menuNeedsUpdate(*m_menu);
        const QList<QAction*> actions = m_menu->actions();
        if (std::none_of(actions.begin(), actions.end(),
                [](const QAction* action) { return action->isVisible() && !action->isSeparator(); }))
            return;
    }
    TableRowView* target = highlightsContextMenuRow() ? rowViewAtRow(row) : nullptr;
    if (target) {
        target->setTargetForContextMenu(true);
        QPointer<TableRowView> guarded(target);
        // popup() returns at once, so the highlight is taken off when the menu hides. The
        // connection is single-shot because the menu is used again and handlers would otherwise
        // pile up; with target as context it also goes when the row view is destroyed.
        connect(
            m_menu, &QMenu::aboutToHide, target,
            [guarded] {
                if (guarded)
                    guarded->setTargetForContextMenu(false);
            },
            Qt::SingleShotConnection);
    }
    // The menu's owner rebuilds it on aboutToShow, with clickedRow() set.
    m_menu->popup(event->globalPos());
}

void OutlineView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    refreshSelectionFlags();
}

void OutlineView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    refreshSelectionFlags();
}

} // namespace Platform
