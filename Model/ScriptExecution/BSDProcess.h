#pragma once

#include "Platform/Foundation/ProcessList.h"

#include <optional>
#include <vector>

// The kernel's process table, for watching started scripts.
class BSDProcess {
public:
    // None when the table cannot be read.
    static std::optional<std::vector<Platform::ProcessRecord>> processList();
    // Whether the process of that id and start time is still running: not
    // when it is missing from the table, has ended, or its id now names a
    // process started at another time.
    static bool isProcessRunning(pid_t pid, uint64_t startTime);
};
