#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// The row of a group of related files: a grey band, the selection in the
// pane's light blue, and a line below it that turns blue beside a selected
// row.
class AppDependenceHeaderRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit AppDependenceHeaderRowView(QWidget* parent = nullptr);

    int64_t rowIndex() const { return m_rowIndex; }
    void setRowIndex(int64_t row) { m_rowIndex = row; }
    bool rowBeforeSelectedRow() const { return m_rowBeforeSelectedRow; }
    void setRowBeforeSelectedRow(bool value) { m_rowBeforeSelectedRow = value; }

    // The separator's colour as it is drawn now.
    QColor separatorColor() const;

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;

private:
    int64_t m_rowIndex = 0;
    bool m_rowBeforeSelectedRow = false;
};
