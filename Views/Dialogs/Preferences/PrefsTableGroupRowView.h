#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// A section row of the Skip List table: a pale band with a line under it.
class PrefsTableGroupRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    using Platform::TableRowView::TableRowView;

    void setNextRowSelected(bool selected) override;

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;
};
