#pragma once

#include <functional>

// Whether a scan or rescan of the applications runs, as the owner of the
// applications lists reports it. Selection of related files is frozen and
// sizes are not offered while it does.
//
// Temporary: the lists' owner registers its own answer here until the
// related-file model can ask it directly. Without a registered answer no
// scan runs.
class DependenciesScanningState {
public:
    static bool isScanning();
    // None removes the registered answer.
    static void setIsScanningHandler(std::function<bool()> handler);
};
