/*
 * Puts a dimming view over a widget, fades it in and takes it off again. Showing follows the
 * target and its window with event filters, gives the view its parent and size, and then calls the
 * hook that computes the holes, which need the final position. Closing by key, notification or
 * owner ends in removeOverlayViewFromSuperview, which detaches the view but keeps it for the next
 * showing. Callbacks put off to the event loop guard against the controller having been deleted
 * meanwhile.
 */
#include "Views/Dialogs/OverlayVC.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/ModalRunner.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

OverlayVC::OverlayVC()
{
    // The callback captures this, so the destructor has to remove the observer by the same token.
    Platform::NotificationCenter::defaultCenter().addObserver(
        m_observerToken, closeOverlayNotification(), [this](const Platform::Notification&) { hideOverlay(); });
}

OverlayVC::~OverlayVC()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_target)
        m_target->removeEventFilter(this);
    // A detached view has no parent to delete it. If a parent already did, the QPointer is null
    // and the delete does nothing.
    delete m_view.data();
}

void OverlayVC::postCloseOverlayNotification()
{
    Platform::NotificationCenter::defaultCenter().post(closeOverlayNotification());
}

OverlayView* OverlayVC::view()
{
    // The factory may return null; callers therefore test the result before using it.
    if (!m_view) {
        m_view = viewFactoryMethod();
        if (m_view)
            m_view->setDelegate(this);
    }
    return m_view;
}

void OverlayVC::setView(OverlayView* view)
{
    // Passing the current view again must not delete it, hence the comparison.
    if (m_view && m_view != view)
        delete m_view.data();
    m_view = view;
}

OverlayView* OverlayVC::viewFactoryMethod()
{
    return new OverlayView();
}

QWidget* OverlayVC::contentViewOfWindowHolding(QWidget* view)
{
    if (!view)
        return nullptr;
    QWidget* window = view->window();
    QWidget* content = view;
    // Climbs until the parent is the window: for a button in a panel in the content view, it
    // passes the panel and stops at the content view. For the window itself the loop does not run.
    while (content != window && content->parentWidget() != window)
        content = content->parentWidget();
    return content;
}

void OverlayVC::showOverlayOnWindowContainedView(QWidget* view)
{
    showOverlayOnWindowContainedView(view, true);
}

void OverlayVC::showOverlayOnWindowContainedView(QWidget* view, bool)
{
    if (QWidget* content = contentViewOfWindowHolding(view))
        showOverlayOnView(content);
}

void OverlayVC::showOverlayOnView(QWidget* target)
{
    showOverlayOnView(target, true);
}

void OverlayVC::showOverlayOnView(QWidget* target, bool animated)
{
    if (!target || !canBeShownOnView(target) || !view())
        return;
    overlayViewWillAppear();
    OverlayView* overlay = view();
    // Drops an effect left by an earlier showing, which could still be partly transparent.
    overlay->setGraphicsEffect(nullptr);
    if (animated) {
        auto* effect = new QGraphicsOpacityEffect(overlay);
        // Zero opacity is set before show(), otherwise the overlay would flash at full strength
        // before the fade.
        effect->setOpacity(0);
        overlay->setGraphicsEffect(effect);
    }
    followTarget(target);
    overlay->setParent(target);
    overlay->setGeometry(target->rect());
    // Changing a widget's parent hides it, so show() has to come after setParent(), and raise()
    // then puts it above its siblings.
    overlay->show();
    overlay->raise();
    overlayViewDidAppear();
    if (animated) {
        const QPointer<OverlayVC> self(this);
        // The fade starts once control is back in the event loop. Without animation animateIt() is
        // not called, so the delegate hears nothing of the showing.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->animateIt();
        });
    }
    overlay->setFocus(Qt::OtherFocusReason);
}

void OverlayVC::followTarget(QWidget* target)
{
    // Filters move only when the object changes, so showing again on the same target leaves them
    // in place.
    if (m_target != target) {
        if (m_target)
            m_target->removeEventFilter(this);
        m_target = target;
        target->installEventFilter(this);
    }
    QWidget* window = target->window();
    if (m_window != window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }
}

void OverlayVC::animateIt()
{
    if (m_delegate)
        m_delegate->overlayVCWillBeShown(this);
    OverlayView* overlay = m_view;
    auto* effect = overlay ? qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect()) : nullptr;
    if (!effect)
        return;
    auto* fade = new QPropertyAnimation(effect, "opacity", overlay);
    fade->setDuration(Platform::AnimationDuration::milliseconds(kAnimationDuration));
    fade->setStartValue(effect->opacity());
    fade->setEndValue(1.0);
    // At rest the overlay draws itself directly, fully opaque.
    const QPointer<OverlayView> faded(overlay);
    connect(fade, &QPropertyAnimation::finished, overlay, [faded] {
        if (faded)
            faded->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void OverlayVC::removeOverlayViewFromSuperview()
{
    overlayViewWillDisappear();
    if (m_target)
        m_target->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
    // Clearing m_window also cancels a queued recomputation, which tests it before running.
    m_target = nullptr;
    m_window = nullptr;
    if (m_view) {
        m_view->hide();
        // Detached from the target, the view outlives it and can be shown again.
        m_view->setParent(nullptr);
    }
    // Told last, when the view is detached and the state cleared, so the delegate may show an
    // overlay again from here.
    if (m_delegate)
        m_delegate->overlayVCWasClosed(this);
}

void OverlayVC::hideOverlay()
{
    removeOverlayViewFromSuperview();
}

void OverlayVC::overlayViewMustBeClosed(OverlayView*)
{
    removeOverlayViewFromSuperview();
}

void OverlayVC::removeAllRectValues()
{
    if (m_view)
        m_view->removeAllRectValues();
}

void OverlayVC::setRect(const QRectF& rect, const QString& key)
{
    // Just an exact zero is turned away; the test comes before view(), so such a rectangle does
    // not create the view.
    if (rect.width() == 0 || rect.height() == 0 || !view())
        return;
    view()->setRect(rect, key);
}

void OverlayVC::setViewRect(QWidget* source, const QString& key)
{
    if (!source || !view())
        return;
    const QPoint origin = source->mapTo(source->window(), QPoint(0, 0));
    // Within one window the origin goes through window coordinates: (120, 80) in the window
    // becomes (120, 50) in an overlay placed at (0, 30). A view not yet put on a target is a
    // window of its own and needs the way through the screen.
    const QPoint inOverlay = view()->window() == source->window()
        ? view()->mapFrom(source->window(), origin)
        : view()->mapFromGlobal(source->mapToGlobal(QPoint(0, 0)));
    setRect(QRectF(inOverlay, QSizeF(source->size())), key);
}

void OverlayVC::resetOverlayKeyFrames()
{
    removeAllRectValues();
}

bool OverlayVC::canBeShownOnView(QWidget* target)
{
    // Needs a target that is not null; showOverlayOnView checks that first.
    return !Platform::ModalRunner::shared()->isShowingSheet(target->window());
}

void OverlayVC::overlayViewWillAppear()
{
    m_isVisibleForUser = true;
}

void OverlayVC::overlayViewDidAppear()
{
    // The base implementation clears the holes, so an override of resetOverlayKeyFrames adds its
    // rectangles after calling it.
    resetOverlayKeyFrames();
}

void OverlayVC::overlayViewWillDisappear()
{
    m_isVisibleForUser = false;
}

void OverlayVC::screenDidResize()
{
    resetOverlayKeyFrames();
}

bool OverlayVC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The overlay takes the target's new size at once, while the holes wait for the window's
        // layout to settle.
        if (watched == m_target && m_view && m_view->parentWidget() == m_target)
            m_view->setGeometry(m_target->rect());
        // The window's views take their new places first.
        if (watched == m_window && !m_resetQueued) {
            // Several resizes before the event loop turns lead to a single recomputation.
            m_resetQueued = true;
            const QPointer<OverlayVC> self(this);
            QTimer::singleShot(0, this, [self] {
                if (!self)
                    return;
                self->m_resetQueued = false;
                if (self->m_window)
                    self->screenDidResize();
            });
        }
    }
    // The event is passed on, so the watched widgets still handle their own resize.
    return QObject::eventFilter(watched, event);
}
