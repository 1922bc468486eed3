#pragma once

#include <QWidget>

// The view of a page of the guided tour: the window's content darkened
// under the page's own views, which sit on top of it.
class BriskoBaseOverlayView : public QWidget {
    Q_OBJECT
public:
    explicit BriskoBaseOverlayView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
