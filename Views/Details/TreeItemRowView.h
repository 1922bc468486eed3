#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// The row of an entry inside a related folder: the platform's background,
// the pane's light-blue selection, and a faint line below it.
class TreeItemRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit TreeItemRowView(QWidget* parent = nullptr);

    bool rowBeforeGroupRow() const { return m_rowBeforeGroupRow; }
    void setRowBeforeGroupRow(bool value);

    QColor separatorColor() const;

protected:
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;

private:
    bool m_rowBeforeGroupRow = false;
};
