#pragma once

#include "Model/AppDependenciesSearch/PrefPaneOpener.h"

class QObject;

// Opens a preference pane of a related file from the program's window: the
// pane's script runs, and its alerts hang from the window the user works
// in (the active one, else the program's main window; none when no window
// shows, and then no alert is shown).
class PrefPaneWindowOpener : public PrefPaneOpener {
public:
    void openPrefPaneInSystemPreferencesById(const QString& bundleId) override;

    static QObject* alertWindow();
};
