#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

class AppicationCellView;

// The row of one application or leftover of the applications list: white,
// or the lighter grey of a group and its members; the selection in light
// blue; a line along its bottom that follows the selection of this and the
// next row and darkens above a section row.
class AppicationRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit AppicationRowView(QWidget* parent = nullptr);

    qsizetype rowIndex() const { return m_rowIndex; }
    void setRowIndex(qsizetype row) { m_rowIndex = row; }
    // The next row is a section row.
    bool rowBeforeGroupRow() const { return m_rowBeforeGroupRow; }
    void setRowBeforeGroupRow(bool before);
    // The next row is the selected row; setting it redraws the separator.
    bool rowBeforeSelectedRow() const { return m_rowBeforeSelectedRow; }
    void setRowBeforeSelectedRow(bool before);

    // The cell in column 0 when it is an application cell.
    AppicationCellView* cellView() const;
    // The cells keep their colours on a selected row.
    BackgroundStyle interiorBackgroundStyle() const override { return BackgroundStyle::Normal; }

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;

private:
    qsizetype m_rowIndex = -1;
    bool m_rowBeforeGroupRow = false;
    bool m_rowBeforeSelectedRow = false;
};
