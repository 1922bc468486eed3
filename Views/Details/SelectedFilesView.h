#pragma once

#include <QWidget>

// The root view of the review screen: white, with the bottom bar (the
// lowest 60 points, light grey-blue) under a one-point separator, and a
// frame around the list. A left press on the background moves the window.
class SelectedFilesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int BottomBarHeight = 60;

    explicit SelectedFilesView(QWidget* parent = nullptr);

    // The rectangle whose border is drawn (the header and the list).
    void setFramedRect(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect m_framedRect;
};
