/*
 * Raises the program's showing windows one after another and then activates a single one. Each
 * raise puts a window above those before it, so the key window is left out of the loop and raised
 * at the end.
 */
#include "Platform/UI/Widgets/ApplicationActivation.h"

#include <QApplication>
#include <QWidget>

namespace Platform {

namespace {

bool comesForward(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return window.isVisible() && !window.isMinimized() && type != Qt::Popup && type != Qt::ToolTip
        && type != Qt::SplashScreen && type != Qt::Desktop;
}

} // namespace

void ApplicationActivation::activateIgnoringOtherApps()
{
    QWidget* key = QApplication::activeWindow();
    QWidget* last = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == key || !comesForward(*window))
            continue;
        window->raise();
        last = window;
    }
    // A key window that is hidden, minimised or a popup gives way to the last window raised; with
    // none raised, nothing is activated.
    if (!key || !comesForward(*key))
        key = last;
    if (!key)
        return;
    key->raise();
    key->activateWindow();
}

} // namespace Platform
