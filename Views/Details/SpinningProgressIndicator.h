#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The small spinning wheel shown while something is being worked out: a
// ring of twelve spokes whose brightest spoke turns while it animates.
class SpinningProgressIndicator : public QWidget {
    Q_OBJECT

public:
    explicit SpinningProgressIndicator(QWidget* parent = nullptr, int diameter = 16);

    // The wheel turns while it is asked to and can be seen: off screen (a
    // row scrolled away, a hidden pane) its timer rests until it is painted
    // again, so that hundreds of rows waiting for their sizes cost nothing.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }
    // Its timer runs: it is animating and was seen at its last tick.
    bool isTurning() const { return m_timer.isActive(); }
    void setColor(const QColor& color);

    QSize sizeHint() const override { return { m_diameter, m_diameter }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    bool m_animating = false;
    int m_step = 0;
    int m_diameter;
    QColor m_color { 76, 78, 84 };
};
