#pragma once

#include <cstdint>

// Totals of the related files a removal request removes.
struct SpecificRemoveDependenciesInfo {
    int64_t count = 0;
    int64_t size = 0;
    bool isSizeCalculated = true;
};
