#pragma once

#include <QString>

namespace Platform {

// What the running process knows of its system.
class ProcessInfo {
public:
    // The system's version as people read it, "Version 10.15.7 (Build
    // 19H2)", from the system's version file; "Version 10.15.7" without a
    // build number. Without the file, the host system's own name for
    // itself.
    static QString operatingSystemVersionString();
};

} // namespace Platform
