/*
 * Derives the mask from Qt's window state: 16384 (bit 14) in full screen, else 0; a child widget
 * serves too, as window() finds its top level.
 */
#include "Views/Controls/NSWindowFullScreenMask.h"

#include <QWidget>

unsigned NSWindowFullScreenMask::styleMask(const QWidget& window)
{
    return window.window()->windowState().testFlag(Qt::WindowFullScreen) ? FullScreenBit : 0u;
}

bool NSWindowFullScreenMask::hasFullScreenMask(const QWidget& window)
{
    return hasFullScreenMask(styleMask(window));
}
