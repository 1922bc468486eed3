/*
 * Opens a preference pane by its bundle id and picks the window on which the related alerts can
 * appear.
 */
#include "Views/Dialogs/PrefPaneWindowOpener.h"

#include "Model/ScriptExecution/CustomBashScript.h"

#include <QApplication>
#include <QWidget>

void PrefPaneWindowOpener::openPrefPaneInSystemPreferencesById(const QString& bundleId)
{
    CustomBashScript::openPrefPaneInSystemPreferencesById(bundleId, alertWindow(), {});
}

QObject* PrefPaneWindowOpener::alertWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // With no active window, the first visible ordinary window is taken; dialogs, popups and tool
    // windows do not match Qt::Window. The result may be null.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window)
            return widget;
    }
    return nullptr;
}
