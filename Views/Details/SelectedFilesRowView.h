#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// A row of the review list other than a group name: a one-point line at
// its bottom, darker before a group row. The list never selects, but the
// row still draws a selection the way the related-files rows do.
class SelectedFilesRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit SelectedFilesRowView(QWidget* parent = nullptr);

    bool rowBeforeGroupRow() const { return m_rowBeforeGroupRow; }
    void setRowBeforeGroupRow(bool value);
    QColor separatorColor() const;

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;

private:
    bool m_rowBeforeGroupRow = false;
};
