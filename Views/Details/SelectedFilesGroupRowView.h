#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// The row of a group name in the review list: the group colour over the
// whole row and a one-point separator along its bottom.
class SelectedFilesGroupRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    static constexpr int Height = 30;

    explicit SelectedFilesGroupRowView(QWidget* parent = nullptr);

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter&, const QRectF&) override { }
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;
};
