#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// The row of a section title of the applications list ("More than 1 GB",
// "Today"): a grey band whose bottom line follows the selection of the
// row below.
class ApplicationGroupRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit ApplicationGroupRowView(QWidget* parent = nullptr);

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;
};
