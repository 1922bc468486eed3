/*
 * Paints the backdrop of the applications list and posts the space bar as a notification; other
 * keys are ignored, so Qt offers them to the parent widget.
 */
#include "Views/Main/AppsListView.h"

#include "Core/AppNotification.h"
#include "Platform/UI/KeyCodes.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

AppsListView::AppsListView(QWidget* parent)
    : QWidget(parent)
{
}

void AppsListView::setShouldRenderDashInTop(bool render)
{
    m_shouldRenderDashInTop = render;
    update();
}

void AppsListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (m_shouldRenderDashInTop) {
        // With DashBottom at 88 this fills the single pixel row y = 87. It is drawn after the
        // white fill, which would otherwise cover it.
        const QRect line(event->rect().left(), DashBottom - 1, event->rect().width(), 1);
        painter.fillRect(line, NSColorExtra::bottomBarSeparatorColor().toQColor());
    }
}

void AppsListView::keyPressEvent(QKeyEvent* event)
{
    if (Platform::KeyCodes::macKeyCode(*event) == Platform::KeyCodes::Space) {
        AppNotification::CreateKeyPressedNotificationWithCode(Platform::KeyCodes::Space);
        return;
    }
    event->ignore();
}
