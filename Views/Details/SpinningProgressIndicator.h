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

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }
    void setColor(const QColor& color);

    QSize sizeHint() const override { return { m_diameter, m_diameter }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
    int m_diameter;
    QColor m_color { 76, 78, 84 };
};
