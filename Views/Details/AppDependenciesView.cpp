/*
 * Paints the exposed area in one background colour and handles the keys itself.
 */
#include "Views/Details/AppDependenciesView.h"

#include "Core/AppNotification.h"
#include "Platform/UI/KeyCodes.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QKeyEvent>
#include <QPainter>

AppDependenciesView::AppDependenciesView(QWidget* parent)
    : QWidget(parent)
{
}

void AppDependenciesView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), NSColorExtra::dependenciesBackgroundColor().toQColor());
}

void AppDependenciesView::keyPressEvent(QKeyEvent* event)
{
    const uint16_t code = Platform::KeyCodes::macKeyCode(*event);
    if (code == Platform::KeyCodes::Space || code == Platform::KeyCodes::Return)
        AppNotification::CreateKeyPressedNotificationWithCode(code);
    // Qt offers an ignored key event to the parent widget, so accepting it here, for unhandled
    // keys too, ends its journey.
    event->accept();
}
