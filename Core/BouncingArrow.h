#pragma once

#include <cstdint>

// One bit per hint arrow; a set bit in "View:BouncingArrowSettings" means
// the arrow has already bounced once.
class BouncingArrow {
public:
    static constexpr uint64_t ScanResults = 1;
    static constexpr uint64_t NoAppsForSearchQuery = 2;
    static constexpr uint64_t NoRemainsFotSearchQuery = 4;
    static constexpr uint64_t SelectApplication = 8;
    static constexpr uint64_t SelectRemains = 16;
};
