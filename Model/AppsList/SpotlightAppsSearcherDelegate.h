#pragma once

#include <QStringList>

// Told what the metadata query for applications found, on any thread
// (SpotlightAppsSearcher).
class SpotlightAppsSearcherDelegate {
public:
    virtual ~SpotlightAppsSearcherDelegate() = default;

    // The application paths in the query's result order.
    virtual void onSpotlightAppsSearcherDoneWithPaths(const QStringList& paths) = 0;
};
