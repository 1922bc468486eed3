#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// The row of one related file: white, the selection in the pane's light
// blue, and a line below it that is blue beside a selected row and marks
// the end of a group before the next group's row.
class AppDependenceRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit AppDependenceRowView(QWidget* parent = nullptr);

    int64_t rowIndex() const { return m_rowIndex; }
    void setRowIndex(int64_t row) { m_rowIndex = row; }
    bool rowBeforeGroupRow() const { return m_rowBeforeGroupRow; }
    void setRowBeforeGroupRow(bool value);
    bool rowBeforeSelectedRow() const { return m_rowBeforeSelectedRow; }
    void setRowBeforeSelectedRow(bool value) { m_rowBeforeSelectedRow = value; }

    QColor separatorColor() const;

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;

private:
    int64_t m_rowIndex = 0;
    bool m_rowBeforeGroupRow = false;
    bool m_rowBeforeSelectedRow = false;
};
