#pragma once

#include <QWidget>

// A transparent view with one line on its top edge: 1 point, black at 20 %
// (half of the line lies outside the view).
class BackgroundViewWithTopStroke : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
