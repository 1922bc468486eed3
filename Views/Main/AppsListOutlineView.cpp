/*
 * Corrects the frames the base outline computes, moving them left for rows at the start level or
 * deeper; a start level of 0 changes nothing.
 */
#include "Views/Main/AppsListOutlineView.h"

AppsListOutlineView::AppsListOutlineView(QWidget* parent)
    : Platform::OutlineView(parent)
{
}

bool AppsListOutlineView::isIndentationRemoved(qsizetype row) const
{
    return m_startIndentationLevel > 0 && levelForRow(row) >= m_startIndentationLevel;
}

QRectF AppsListOutlineView::frameOfOutlineCellAtRow(qsizetype row) const
{
    QRectF frame = Platform::OutlineView::frameOfOutlineCellAtRow(row);
    // With a start level of 1, a row at level 2 moves back one step and keeps one.
    if (!frame.isNull() && isIndentationRemoved(row))
        frame.translate(-indentationPerLevel() * double(m_startIndentationLevel), 0);
    return frame;
}

QRectF AppsListOutlineView::frameOfCellAtColumn(int column, qsizetype row) const
{
    QRectF frame = Platform::OutlineView::frameOfCellAtColumn(column, row);
    if (column == 0 && !frame.isNull() && isIndentationRemoved(row)) {
        const double shift = indentationPerLevel() * double(m_startIndentationLevel);
        // Only the left edge moves, so the cell grows wider by the shift and its right edge stays
        // put.
        frame.setLeft(frame.left() - shift);
    }
    return frame;
}
