#pragma once

// What the preferences window asks of each of its tab views.
class PreferencesViewProtocol {
public:
    virtual ~PreferencesViewProtocol() = default;
    // Once, when the window is set up.
    virtual void loadDefaultInformation() = 0;
    // Whenever the tab must show the current settings.
    virtual void updateData() = 0;
};
