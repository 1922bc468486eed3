#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// The row of the document-types group and of each document type: a soft
// grey band, and the pane's light-blue selection edged in blue while the
// outline has the focus.
class AppDependenceExtRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit AppDependenceExtRowView(QWidget* parent = nullptr);

    static QColor backgroundColor();

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;
};
