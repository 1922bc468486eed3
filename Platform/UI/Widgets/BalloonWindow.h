#pragma once

#include "Platform/UI/Clock.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVariantAnimation;

namespace Platform {

// A small balloon next to a control: a borderless, non-opaque window with
// a shadow and a transparent background, which its content paints. It
// fades in over 0.3 s and out over 0.2 s and closes at once when it stops
// being the active window (a click elsewhere). Its "visible" flag is set
// when it shows; a close by a click elsewhere clears it only 0.1 s later,
// so that the click on the control that opened the balloon, which took
// the focus away, closes it rather than opening it again.
class BalloonWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr double FadeInDuration = 0.3;
    static constexpr double FadeOutDuration = 0.2;
    static constexpr double VisibleFlagDelay = 0.1;

    explicit BalloonWindow(QWidget* parent = nullptr);
    ~BalloonWindow() override;

    // Puts the window's lower left corner on a point of the screen measured
    // the Mac's way: y upwards from the bottom of the main screen.
    void setFrameOrigin(const QPointF& point);
    QPointF frameOrigin() const;
    // The window's top left corner (Qt's) for that corner on a main screen
    // whose top is at `screenTop` and that is `screenHeight` high.
    static QPoint topLeftForFrameOrigin(const QPointF& origin, int windowHeight, int screenTop, int screenHeight);

    // Shows it fading in; one already shown stays as it is.
    void showAnimated();
    // Fades it out and closes it; the flag clears at once.
    void closeAnimated();
    bool isBalloonVisible() const { return m_visible; }

signals:
    // Closed, whether by a click elsewhere or by closeAnimated.
    void balloonClosed();

protected:
    bool event(QEvent* event) override;

private:
    void fade(double to, double seconds, bool hideAtEnd);
    void closeOnLosingFocus();

    bool m_visible = false;
    QPointer<QVariantAnimation> m_fade;
    std::shared_ptr<Timer> m_flagTimer;
};

} // namespace Platform
