#include "Views/Dialogs/Preferences/PreferencesWindow.h"

PreferencesWindow::PreferencesWindow(QWidget* parent)
    : DraggableWindow(kCustomStyleMask, parent)
{
    // The content covers the title bar, so the window system draws no frame.
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
}
