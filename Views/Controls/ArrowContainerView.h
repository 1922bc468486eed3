#pragma once

#include <QWidget>

// A view that draws a stretched arrow between two settable points (the
// Mac's, y upwards) with a settable image; without an image name it draws
// nothing. Setting a property does not redraw by itself.
class ArrowContainerView : public QWidget {
    Q_OBJECT
public:
    explicit ArrowContainerView(QWidget* parent = nullptr);

    double startPositionX = 0;
    double startPositionY = 0;
    double endPositionX = 100;
    double endPositionY = 100;
    QString stratchableImageName;

protected:
    void paintEvent(QPaintEvent* event) override;
};
