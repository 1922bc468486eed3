#pragma once

#include <QStringList>

// Told, on the main queue, what the metadata query for applications found.
class SpotlightAppsSearcherDelegate {
public:
    virtual ~SpotlightAppsSearcherDelegate() = default;

    // The application paths in the query's result order.
    virtual void onSpotlightAppsSearcherDoneWithPaths(const QStringList& paths) = 0;
};
