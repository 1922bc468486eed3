#pragma once

#include <QString>

// The bundle identifiers of the two programs and the switch that makes the
// helper the user's login item. Both programs carry it.
class WatcherSettings {
public:
    static WatcherSettings& GetInstance();

    QString getMainAppBundleID() const;
    QString getHelperAppBundleID() const;

    // Registers (true) or unregisters (false) the helper that lies inside the
    // main bundle as a login item. A failure shows at the next start: the
    // helper is then not running and Trash monitoring reads as off.
    void enableHelperInLoginItems(bool enable) const;

private:
    WatcherSettings() = default;
};
