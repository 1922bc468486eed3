#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class SpotlightAppsSearcherDelegate;

// Asks the metadata query for the application bundles in the accessible
// scan locations and hands the paths to its delegate (from a query started
// ahead as soon as it has gathered them, else on the main queue). The sizes
// of large bundles go to the size calculation as cached sizes.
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

    // Holds the delegate weakly. The paths of a query started ahead are
    // handed on before this returns, on the calling thread, when it has
    // gathered, else on the thread that gathers them once it has; those of
    // a query of its own on the main queue. A delegate gone before the
    // answer hears nothing.
    void findAppsWithDelegate(const std::shared_ptr<SpotlightAppsSearcherDelegate>& delegate);

private:
    std::weak_ptr<SpotlightAppsSearcherDelegate> m_pDelegate;
};
