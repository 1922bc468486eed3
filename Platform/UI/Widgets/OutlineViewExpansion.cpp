// The outline's expansion: which items are expanded, expanding and
// collapsing them (the delegate asked first and told after), and the
// animation of the rows that come or go.
#include "Platform/UI/Widgets/OutlineView.h"

#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/Widgets/OutlineExpansionAnimation.h"

namespace Platform {

void OutlineView::setExpandedMark(const OutlineItem& item, bool expanded)
{
    // An item without an identity, such as the root, has no key to be found by again, so it gets
    // no mark.
    if (!item.identity())
        return;
    if (expanded)
        m_expanded.insert(item.identity(), item.weakObject());
    else
        m_expanded.remove(item.identity());
}

bool OutlineView::isMarkedExpanded(const OutlineItem& item) const
{
    // A mark can outlive its object. The expired() test keeps a later object with the same
    // identity pointer from counting as expanded because of the old one.
    const auto found = m_expanded.constFind(item.identity());
    return item.identity() && found != m_expanded.constEnd() && !found->expired();
}

bool OutlineView::isItemExpanded(const OutlineItem& item) const
{
    return isMarkedExpanded(item);
}

// Works from the top down: a refused item ends its whole branch, while one already expanded is not
// asked again but still has its children visited.
bool OutlineView::expandRecursively(const OutlineItem& item, bool children)
{
    bool changed = false;
    if (!m_dataSource->isItemExpandable(*this, item))
        return false;
    if (!isMarkedExpanded(item)) {
        if (m_delegate && !m_delegate->shouldExpandItem(*this, item))
            return false;
        if (m_delegate)
            m_delegate->itemWillExpand(*this, item);
        setExpandedMark(item, true);
        changed = true;
    }
    if (children) {
        const qsizetype count = m_dataSource->numberOfChildrenOfItem(*this, item);
        // The recursive call stands left of ||, so it runs for each child even after changed is
        // true.
        for (qsizetype i = 0; i < count; ++i)
            changed = expandRecursively(m_dataSource->childOfItem(*this, i, item), true) || changed;
    }
    return changed;
}

// Works from the bottom up, so descendants are collapsed before the item itself is asked. If the
// item then refuses, the answer is still true when a descendant changed.
bool OutlineView::collapseRecursively(const OutlineItem& item, bool children)
{
    bool changed = false;
    if (children && m_dataSource->isItemExpandable(*this, item)) {
        const qsizetype count = m_dataSource->numberOfChildrenOfItem(*this, item);
        for (qsizetype i = 0; i < count; ++i)
            changed = collapseRecursively(m_dataSource->childOfItem(*this, i, item), true) || changed;
    }
    if (isMarkedExpanded(item)) {
        if (m_delegate && !m_delegate->shouldCollapseItem(*this, item))
            return changed;
        if (m_delegate)
            m_delegate->itemWillCollapse(*this, item);
        setExpandedMark(item, false);
        changed = true;
    }
    return changed;
}

bool OutlineView::expandItem(const OutlineItem& item, bool expandChildren)
{
    if (!m_dataSource)
        return false;
    if (!item.isNull())
        return expandItems({ item }, expandChildren);
    // The root has no mark, so its children stand in for it. Without expandChildren just this top
    // level is expanded.
    QList<OutlineItem> roots;
    const qsizetype count = m_dataSource->numberOfChildrenOfItem(*this, item);
    for (qsizetype i = 0; i < count; ++i)
        roots << m_dataSource->childOfItem(*this, i, item);
    return expandItems(roots, expandChildren);
}

bool OutlineView::expandItems(const QList<OutlineItem>& items, bool expandChildren)
{
    if (!m_dataSource)
        return false;
    // Must come before the snapshot: a collapse under way removes its mark at its end, and the
    // marks compared later should already reflect that.
    finishExpansion();
    const QSet<const void*> before = QSet<const void*>(m_expanded.keyBegin(), m_expanded.keyEnd());
    bool changed = false;
    for (const OutlineItem& item : items)
        changed = expandRecursively(item, expandChildren) || changed;
    if (!changed)
        return false;
    rebuildKeepingSelectedItems();
    tellExpandedSince(before);
    return true;
}

void OutlineView::reloadDataExpanding(const QList<OutlineItem>& items, bool expandChildren)
{
    const QSet<const void*> before = QSet<const void*>(m_expanded.keyBegin(), m_expanded.keyEnd());
    if (m_dataSource) {
        for (const OutlineItem& item : items)
            expandRecursively(item, expandChildren);
    }
    reloadData();
    tellExpandedSince(before);
}

void OutlineView::tellExpandedSince(const QSet<const void*>& before)
{
    if (!m_delegate)
        return;
    // Goes by rows, not marks, so it has to run after the rebuild, and an item without a row is
    // not reported. With A marked before and rows A and B expanded now, the delegate hears of B
    // alone.
    for (const Row& row : m_rows) {
        if (row.expanded && !before.contains(row.item.identity()))
            m_delegate->itemDidExpand(*this, row.item);
    }
}

void OutlineView::rebuildKeepingSelectedItems()
{
    // Selected items keep their selection where their rows moved to; those
    // no longer shown lose it.
    QList<OutlineItem> selected;
    // Items are read while the numbers still mean the old rows: if three rows above row 5 go away,
    // its item is found again at row 2.
    for (qsizetype row : m_selection)
        selected << itemAtRow(row);
    // Views on screen are keyed by row number, so they are given back before the numbers change
    // meaning.
    recycleAll();
    rebuildRows();
    m_selection.clear();
    // Keeps the old order, because selectedRow() answers with the last entry.
    for (const OutlineItem& item : selected) {
        const qsizetype row = rowForItem(item);
        if (row >= 0)
            m_selection.append(row);
    }
    layoutRows();
}

bool OutlineView::collapseItem(const OutlineItem& item, bool collapseChildren)
{
    if (!m_dataSource || item.isNull())
        return false;
    finishExpansion();
    // With collapseChildren the change may lie in descendants alone; itemDidCollapse is sent for
    // this item if it lost its own mark.
    const bool wasExpanded = isMarkedExpanded(item);
    if (!collapseRecursively(item, collapseChildren))
        return false;
    // Comparing sizes is enough, as the rebuild can drop items from the selection but adds none.
    // An item that merely moved to another row is not a change.
    const qsizetype before = m_selection.size();
    rebuildKeepingSelectedItems();
    if (m_delegate && wasExpanded && !isMarkedExpanded(item))
        m_delegate->itemDidCollapse(*this, item);
    // Selected rows inside the collapsed item are no longer selected.
    if (m_selection.size() != before) {
        refreshSelectionFlags();
        if (m_delegate)
            m_delegate->selectionDidChange(*this);
        emit selectionChanged();
    }
    return true;
}

bool OutlineView::animateExpansionOfItem(const OutlineItem& item, bool expanded)
{
    if (!m_dataSource || item.isNull())
        return false;
    finishExpansion();
    const int milliseconds = AnimationDuration::milliseconds(kExpansionSeconds);
    if (milliseconds <= 0 || !isVisible())
        return expanded ? expandItem(item) : collapseItem(item);
    // Expanding happens first, so that there are rows to grow. Collapsing only asks here and keeps
    // mark and rows until the end, where collapseItem asks the delegate again.
    if (expanded) {
        if (!expandItem(item))
            return false;
    } else if (!isMarkedExpanded(item) || (m_delegate && !m_delegate->shouldCollapseItem(*this, item))) {
        return false;
    }
    // The rows of the item's children, right below its own.
    const qsizetype parent = rowForItem(item);
    qsizetype count = 0;
    // Counts descendants at any depth: with levels 0, 1, 2, 1, 0 and the parent at row 0, count is
    // 3 and row 4 ends the run. An item without a row gives 0.
    while (parent >= 0 && size_t(parent + 1 + count) < m_rows.size()
        && m_rows[size_t(parent + 1 + count)].level > m_rows[size_t(parent)].level)
        ++count;
    // Nothing to animate: an expansion is already done by now, a collapse is done at once.
    if (count == 0)
        return expanded || collapseItem(item);
    m_expansion = std::make_unique<OutlineExpansionAnimation>(item, !expanded, parent + 1, count);
    // Computed again because expandItem laid the rows out while no animation existed.
    computeGeometry();
    layoutRows();
    m_expansion->start(
        milliseconds,
        [this] {
            computeGeometry();
            layoutRows();
        },
        [this] {
            // Queued, because finishExpansion destroys the animation whose callback is still
            // running here. With the outline as context, the call is dropped if the outline is
            // gone by then.
            QMetaObject::invokeMethod(
                this, [this] { finishExpansion(); }, Qt::QueuedConnection);
        });
    return true;
}

void OutlineView::finishExpansion()
{
    if (!m_expansion)
        return;
    // Taken out of the member first: collapseItem below calls finishExpansion again, which then
    // finds nothing and returns. The local keeps the animation and its item alive during that
    // call.
    const std::unique_ptr<OutlineExpansionAnimation> ended = std::move(m_expansion);
    ended->stop();
    if (ended->isCollapsing()) {
        collapseItem(ended->item());
        return;
    }
    // After an expansion the rows are already there; without the animation they are laid out once
    // more at their final heights.
    computeGeometry();
    layoutRows();
}

} // namespace Platform
