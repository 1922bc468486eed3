#pragma once

#include "Views/Dialogs/OverlayView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class OverlayVC;
class QWidget;

// Told when an overlay comes up over a window and when it has gone.
class OverlayVCDelegate {
public:
    virtual ~OverlayVCDelegate() = default;
    virtual void overlayVCWillBeShown(OverlayVC* /*overlay*/) { }
    virtual void overlayVCWasClosed(OverlayVC* /*overlay*/) { }
};

// An overlay over a window (a page of the guided tour): its view dims the
// view it is put on and lets the rectangles it keeps show through. It
// fades in, recomputes its holes whenever its window is resized, and
// closes on its view's keys, when its owner closes it, or when anybody
// posts the close notification. Subclasses specialise it through the
// protected hooks, each calling the base first. Main thread only.
class OverlayVC : public QObject, public OverlayViewDelegate {
    Q_OBJECT
public:
    static constexpr double kAnimationDuration = 0.5;

    OverlayVC();
    ~OverlayVC() override;

    static QString closeOverlayNotification() { return QStringLiteral("OVL:closeOverlayNotification"); }
    // Closes every overlay there is, shown or not.
    static void postCloseOverlayNotification();

    // The view, made on first use; the controller becomes its delegate.
    OverlayView* view();
    // Replaces the view without making the controller its delegate.
    void setView(OverlayView* view);
    OverlayVCDelegate* delegate() const { return m_delegate; }
    void setDelegate(OverlayVCDelegate* delegate) { m_delegate = delegate; }
    bool isVisibleForUser() const { return m_isVisibleForUser; }

    // Over the content view of the window that holds the view, always
    // fading in: the flag is not passed on.
    void showOverlayOnWindowContainedView(QWidget* view);
    void showOverlayOnWindowContainedView(QWidget* view, bool animated);
    virtual void showOverlayOnView(QWidget* target);
    // Nothing while a sheet hangs from the target's window.
    virtual void showOverlayOnView(QWidget* target, bool animated);
    // Closes the overlay (again and again: each call tells the delegate).
    virtual void removeOverlayViewFromSuperview();

    void removeAllRectValues();
    // An empty rectangle keeps what was stored under the key.
    void setRect(const QRectF& rect, const QString& key);
    // The view's bounds in the overlay view's coordinates; none: nothing.
    void setViewRect(QWidget* view, const QString& key);

    // The window's content view: the child of the window that holds the
    // view (the window itself for the window).
    static QWidget* contentViewOfWindowHolding(QWidget* view);

    void overlayViewMustBeClosed(OverlayView* view) override;

protected:
    virtual OverlayView* viewFactoryMethod();
    // Recomputes the holes; the base removes every rectangle.
    virtual void resetOverlayKeyFrames();
    virtual bool canBeShownOnView(QWidget* target);
    virtual void overlayViewWillAppear();
    virtual void overlayViewDidAppear();
    virtual void overlayViewWillDisappear();
    // The window holding the view was resized.
    virtual void screenDidResize();

private:
    void hideOverlay();
    void animateIt();
    void followTarget(QWidget* target);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<OverlayView> m_view;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_window;
    OverlayVCDelegate* m_delegate = nullptr;
    bool m_isVisibleForUser = false;
    bool m_resetQueued = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
