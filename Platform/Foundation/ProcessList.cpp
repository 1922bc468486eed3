/*
 * Reads processes from Linux's /proc, taking the stat text of each and the owner of its folder.
 * Listing and the running test both go through recordOfProcess, which leaves the text to
 * parseStat. Nothing is cached, so a record describes the moment it was read and the process may
 * end right after.
 */
#include "Platform/Foundation/ProcessList.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Reads a small /proc file whole; none when it cannot be read.
std::optional<std::string> readProcFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[1024];
    for (;;) {
        // Files in /proc usually report a size of 0, so the text is read until the end rather than
        // by size.
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            close(fd);
            return got == 0 ? std::optional<std::string>(content) : std::nullopt;
        }
        content.append(buffer, size_t(got));
        if (content.size() > 64 * 1024) {
            close(fd);
            return std::nullopt;
        }
    }
}

// The whole name must be a positive number: "self" and "12a" are refused, which filters the other
// entries of /proc.
bool parsePid(const char* name, pid_t& pid)
{
    const char* end = name + std::strlen(name);
    const auto result = std::from_chars(name, end, pid);
    return result.ec == std::errc() && result.ptr == end && pid > 0;
}

} // namespace

std::optional<ProcessRecord> ProcessList::parseStat(const char* text, size_t length)
{
    // "pid (comm) state ppid ..."; comm may hold blanks and ")", so the
    // fields are counted from its last ")".
    const std::string_view stat(text, length);
    // In "42 (a) b) S 1" the last ")" is at index 8, so the field scan starts at 9, skips the
    // blank and finds the state "S" at 10.
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    ProcessRecord record;
    const auto pidResult = std::from_chars(stat.data(), stat.data() + stat.size(), record.pid);
    if (pidResult.ec != std::errc())
        return std::nullopt;
    size_t position = close + 1;
    // Field 3 is the state, field 22 the start time.
    for (int field = 3; field <= 22; ++field) {
        while (position < stat.size() && stat[position] == ' ')
            ++position;
        // Without a further blank, find gives npos and min turns it into the end of the text.
        const size_t end = std::min(stat.find(' ', position), stat.size());
        // The text ended before field 22, so there is no start time and the record is refused.
        if (position >= end)
            return std::nullopt;
        if (field == 3)
            record.state = stat[position];
        if (field == 22) {
            // The number must fill the whole field; trailing characters make the text malformed.
            const auto result = std::from_chars(stat.data() + position, stat.data() + end, record.startTime);
            if (result.ec != std::errc() || result.ptr != stat.data() + end)
                return std::nullopt;
        }
        position = end;
    }
    return record;
}

std::optional<ProcessRecord> ProcessList::recordOfProcess(pid_t pid)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    const std::optional<std::string> stat = readProcFile(folder + "/stat");
    if (!stat)
        return std::nullopt;
    std::optional<ProcessRecord> record = parseStat(stat->data(), stat->size());
    struct stat st { };
    // The text must name the pid asked for, and the folder must still exist, since its owner
    // supplies the uid.
    if (!record || record->pid != pid || ::stat(folder.c_str(), &st) != 0)
        return std::nullopt;
    record->uid = st.st_uid;
    return record;
}

std::optional<std::vector<ProcessRecord>> ProcessList::processList()
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return std::nullopt;
    std::vector<ProcessRecord> records;
    while (const dirent* entry = readdir(proc)) {
        pid_t pid = 0;
        // Skipped entries and unreadable processes do not fail the listing; only opendir does.
        if (!parsePid(entry->d_name, pid))
            continue;
        // A process that ended between the listing and the reading is gone.
        if (const std::optional<ProcessRecord> record = recordOfProcess(pid))
            records.push_back(*record);
    }
    closedir(proc);
    return records;
}

bool ProcessList::isRunning(pid_t pid, uint64_t startTime)
{
    const std::optional<ProcessRecord> record = recordOfProcess(pid);
    // If pid 42 started at tick 900 and the number was reused at 1500, asking for 900 gives false.
    // An unreadable process also counts as not running.
    return record && record->startTime == startTime && !record->isZombie();
}

} // namespace Platform
