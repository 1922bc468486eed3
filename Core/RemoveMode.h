#pragma once

#include <cstdint>
#include <optional>

// How files are moved to the Trash.
enum class RemoveMode : int {
    finder = 0, // through Finder automation, once the user allowed it
    shell = 1, // by a shell script
};

// The mode of a raw stored value; none for a number that names no mode.
inline std::optional<RemoveMode> removeModeFromRawValue(int64_t rawValue)
{
    switch (rawValue) {
    case 0:
        return RemoveMode::finder;
    case 1:
        return RemoveMode::shell;
    default:
        return std::nullopt;
    }
}
