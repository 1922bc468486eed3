#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class SpotlightAppsSearcherDelegate;

// Asks the metadata query for the application bundles in the accessible
// scan locations and hands the paths to its delegate (on the main queue,
// or at once when a query started ahead has gathered them). The sizes of
// large bundles go to the size calculation as cached sizes.
class SpotlightAppsSearcher {
public:
    static constexpr uint64_t kMinCachedBundleSize = 1048576;

    static std::shared_ptr<SpotlightAppsSearcher> init();

    // Starts the query of the next search for the applications at once, so
    // that it walks the scan locations while a scan refreshes the extension
    // groups (which write nothing to the disk): the next search for the same
    // folders takes up its results, as they are or once gathered, instead of
    // walking them again. A later start replaces it. Main thread.
    static void startSearchAhead();
    // For tests that run many cases in one process: a query started ahead
    // and not taken up is stopped and dropped.
    static void dropSearchAheadForTesting();

    // Holds the delegate weakly. The paths of a query started ahead that has
    // gathered are handed on before this returns, on the calling thread;
    // else on the main queue once the query has gathered. A delegate gone
    // before the answer hears nothing.
    void findAppsWithDelegate(const std::shared_ptr<SpotlightAppsSearcherDelegate>& delegate);

private:
    std::weak_ptr<SpotlightAppsSearcherDelegate> m_pDelegate;
};
