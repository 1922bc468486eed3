#pragma once

#include <QString>

#include <memory>

// Opens a preference pane in the system's preferences window. The views
// register the opener that runs the opening script and shows any alert over
// the main window; without one, nothing opens.
class PrefPaneOpener {
public:
    virtual ~PrefPaneOpener() = default;

    static std::shared_ptr<PrefPaneOpener> shared();
    // None drops the registered opener.
    static void setShared(std::shared_ptr<PrefPaneOpener> opener);

    virtual void openPrefPaneInSystemPreferencesById(const QString& bundleId) = 0;
};
