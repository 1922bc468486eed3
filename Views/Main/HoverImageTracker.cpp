/*
 * Swaps a button's icon as the pointer enters and leaves, by filtering the button's events. The
 * two image names must be set before tracking is turned on, because the filter shows whichever
 * name is stored at that moment.
 */
#include "Views/Main/HoverImageTracker.h"

#include "Views/Main/MainWindowStyle.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>

// The button is also the parent, so the tracker is deleted with it and the plain pointer stays
// valid for the tracker's life.
HoverImageTracker::HoverImageTracker(QAbstractButton* button)
    : QObject(button)
    , m_button(button)
{
    button->installEventFilter(this);
    button->setAttribute(Qt::WA_Hover);
}

void HoverImageTracker::setMainImage(const QString& name)
{
    m_mainImage = name;
}

void HoverImageTracker::setHoveredImage(const QString& name)
{
    m_hoveredImage = name;
}

void HoverImageTracker::setImage(const QString& name)
{
    m_image = name;
    const QSize size = m_button->iconSize();
    const qreal ratio = m_button->devicePixelRatioF();
    m_button->setIcon(QIcon(MainWindowStyle::imageNamed(name, size, ratio < 1 ? 1 : ratio)));
}

void HoverImageTracker::setTrackingEnabled(bool enabled)
{
    m_trackingEnabled = enabled;
}

void HoverImageTracker::setHovered(bool hovered)
{
    // Records the state only; the icon stays as it is until setImage or the next tracked event.
    m_hovered = hovered;
}

bool HoverImageTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button && m_trackingEnabled) {
        if (event->type() == QEvent::Enter) {
            m_hovered = true;
            setImage(m_hoveredImage);
        } else if (event->type() == QEvent::Leave) {
            m_hovered = false;
            setImage(m_mainImage);
        }
    }
    // The event is passed on, so the button still does its own enter and leave handling.
    return QObject::eventFilter(watched, event);
}
