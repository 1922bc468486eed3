#pragma once

#include <QWidget>

// A view with a dashed line along its left edge (6 on, 2 off, black at
// 20 % opacity), from 1 point below its top to 1 point above its bottom.
class DashedLeftBorderView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
