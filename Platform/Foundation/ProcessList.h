#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform {

// One process of the system's process table (/proc here).
struct ProcessRecord {
    pid_t pid = 0;
    // When the process started, in clock ticks since boot (field 22 of
    // /proc/<pid>/stat): with the pid it names one process, never a later
    // one that got the same pid.
    uint64_t startTime = 0;
    char state = '?'; // 'Z' for a process that ended and was not reaped
    uid_t uid = 0;

    bool isZombie() const { return state == 'Z' || state == 'X'; }
};

// The process table, as the Mac's sysctl KERN_PROC_ALL gives it.
class ProcessList {
public:
    // Every process that could be read; none when /proc cannot be listed.
    static std::optional<std::vector<ProcessRecord>> processList();
    // The one process, none when it does not exist (or cannot be read).
    static std::optional<ProcessRecord> recordOfProcess(pid_t pid);
    // The process started at that time still runs (it exists with that
    // start time and has not ended).
    static bool isRunning(pid_t pid, uint64_t startTime);
    // The record fields of one /proc/<pid>/stat text; none when malformed.
    static std::optional<ProcessRecord> parseStat(const char* text, size_t length);
};

} // namespace Platform
