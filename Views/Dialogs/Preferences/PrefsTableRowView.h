#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// An entry row of the preference tables, drawn like the applications list:
// white with a light line under it, a pale blue selection, and a separator
// that turns blue-grey by a selected row and darker above a section row.
class PrefsTableRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    using Platform::TableRowView::TableRowView;

    bool rowBeforeGroupRow() const { return m_rowBeforeGroupRow; }
    void setRowBeforeGroupRow(bool before) { m_rowBeforeGroupRow = before; }
    void setNextRowSelected(bool selected) override;

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;

private:
    bool m_rowBeforeGroupRow = false;
};
