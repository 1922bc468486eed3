/*
 * Routes row buttons and the Left and Right keys through setItem, which reports the new state and
 * then animates it.
 */
#include "Views/Controls/CustomOutlineView.h"

#include "Platform/UI/KeyCodes.h"

#include <QKeyEvent>

CustomOutlineView::CustomOutlineView(QWidget* parent)
    : Platform::OutlineView(parent)
{
}

QRectF CustomOutlineView::frameOfOutlineCellAtRow(qsizetype) const
{
    return {};
}

void CustomOutlineView::expandButtonPressed(QWidget* sender)
{
    // A sender that yields no item is ignored.
    const Platform::OutlineItem item = itemAtRow(rowForView(sender));
    if (item)
        setItem(item, !isItemExpanded(item));
}

void CustomOutlineView::setItem(const Platform::OutlineItem& item, bool expanded)
{
    // The recorder is optional, and calling an empty std::function would throw.
    if (m_recorder)
        m_recorder(item, expanded);
    animateExpansionOfItem(item, expanded);
}

void CustomOutlineView::keyPressEvent(QKeyEvent* event)
{
    const Platform::OutlineItem item = itemAtRow(selectedRow());
    const unsigned short code = Platform::KeyCodes::macKeyCode(*event);
    // Left on an item that is already collapsed falls through to the base class.
    if (item && code == Platform::KeyCodes::LeftArrow && isItemExpanded(item)) {
        setItem(item, false);
        return;
    }
    // Right is taken only when the data source says the item can expand; otherwise the base class
    // handles it.
    if (item && code == Platform::KeyCodes::RightArrow && !isItemExpanded(item) && dataSource()
        && dataSource()->isItemExpandable(*this, item)) {
        setItem(item, true);
        return;
    }
    Platform::OutlineView::keyPressEvent(event);
}
