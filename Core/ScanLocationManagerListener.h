#pragma once

#include <QStringList>

class ScanLocationManager;

// Told about folders of running applications that lie outside the scan
// locations, so that the interface can suggest adding them.
class ScanLocationManagerListener {
public:
    virtual ~ScanLocationManagerListener() = default;
    virtual void locationManager(ScanLocationManager& manager, const QStringList& foundLocations) = 0;
};
