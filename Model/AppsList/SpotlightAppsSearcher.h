#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class SpotlightAppsSearcherDelegate;

// Asks the metadata query for the application bundles in the accessible
// scan locations and hands the paths to its delegate on the main queue. The
// sizes of large bundles go to the size calculation as cached sizes.
class SpotlightAppsSearcher {
public:
    static constexpr uint64_t kMinCachedBundleSize = 1048576;

    static std::shared_ptr<SpotlightAppsSearcher> init();

    // Holds the delegate weakly; returns once the query is scheduled on the
    // main queue. A delegate gone before the answer hears nothing.
    void findAppsWithDelegate(const std::shared_ptr<SpotlightAppsSearcherDelegate>& delegate);

private:
    std::weak_ptr<SpotlightAppsSearcherDelegate> m_pDelegate;
};
