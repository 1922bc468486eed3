#include "Views/Dialogs/OverlayVC.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AnimationDuration.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QWidget>

OverlayVC::OverlayVC()
{
    Platform::NotificationCenter::defaultCenter().addObserver(
        m_observerToken, kCloseOverlayNotificationName, [this](const Platform::Notification&) { closeOverlay(); });
}

OverlayVC::~OverlayVC()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_view)
        m_view->deleteLater();
}

void OverlayVC::postCloseOverlayNotification()
{
    Platform::NotificationCenter::defaultCenter().post(kCloseOverlayNotificationName);
}

void OverlayVC::loadView()
{
    if (m_view)
        return;
    m_view = viewFactoryMethod();
    if (m_view)
        awakeFromNib();
}

void OverlayVC::showOverlayOnWindowContainedView(QWidget* view, bool animated)
{
    QWidget* window = view ? view->window() : nullptr;
    if (!window || m_visible)
        return;
    loadView();
    if (!m_view)
        return;
    if (m_delegate)
        m_delegate->overlayVCWillBeShown(this);
    m_window = window;
    m_view->setParent(window);
    m_view->setGeometry(window->rect());
    resetOverlayKeyFrames();
    m_window->installEventFilter(this);
    m_view->installEventFilter(this);
    m_visible = true;
    m_view->show();
    m_view->raise();
    m_view->setFocus();
    if (!animated)
        return;
    auto* effect = new QGraphicsOpacityEffect(m_view);
    m_view->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", m_view);
    fade->setDuration(Platform::AnimationDuration::milliseconds(kAnimationDuration));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // At rest the page draws itself directly.
    QPointer<QWidget> page = m_view;
    connect(fade, &QPropertyAnimation::finished, m_view, [page] {
        if (page)
            page->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void OverlayVC::closeOverlay()
{
    if (!m_visible)
        return;
    m_visible = false;
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_view)
        m_view->hide();
    if (m_delegate)
        m_delegate->overlayVCWasClosed(this);
}

bool OverlayVC::isVisibleForUser() const
{
    return m_visible && m_view && m_view->isVisible();
}

bool OverlayVC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_view)
        m_view->setGeometry(m_window->rect());
    if (watched == m_view && m_visible) {
        if (event->type() == QEvent::MouseButtonRelease) {
            closeOverlay();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            closeOverlay();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
