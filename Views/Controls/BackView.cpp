/*
 * Fills itself with white and accepts mouse and key presses, which keeps Qt from passing them to
 * the parent widget. A key press goes through codeForKey, and only a resulting code posts the
 * notification.
 */
#include "Views/Controls/BackView.h"

#include "Core/AppNotification.h"
#include "Platform/UI/KeyCodes.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

BackView::BackView(QWidget* parent)
    : QWidget(parent)
{
    // Key presses reach only the focused widget; this lets the view take focus by click and by
    // Tab.
    setFocusPolicy(Qt::StrongFocus);
    // The click that activates the window reaches the view too.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

std::optional<uint16_t> BackView::codeForKey(const QKeyEvent& event)
{
    switch (Platform::KeyCodes::macKeyCode(event)) {
    case Platform::KeyCodes::Space:
        return Platform::KeyCodes::Space;
    case Platform::KeyCodes::Return:
        // Command matters for Return alone; with Space it is ignored and the code stays 49.
        return Platform::KeyCodes::isCommandHeld(event) ? uint16_t(3600) : uint16_t(Platform::KeyCodes::Return);
    default:
        return std::nullopt;
    }
}

void BackView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

void BackView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void BackView::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (const auto code = codeForKey(*event))
        AppNotification::CreateExtKeyPressedNotificationWithCode(*code);
}
