#pragma once

#include "Views/Details/GIFAnimation.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// Shows a picture animation centred in its bounds, endlessly; with a single
// frame (or the first frame only) it rests on that frame.
class AnimatedPictureView : public QWidget {
    Q_OBJECT

public:
    explicit AnimatedPictureView(QWidget* parent = nullptr);

    void setAnimation(GIFAnimation animation);
    void removeAllAnimations();
    const GIFAnimation& animation() const { return m_animation; }
    int currentFrame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    GIFAnimation m_animation;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_frame = -1;
};
