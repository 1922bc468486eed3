#pragma once

#include <cstdint>

// The numbers of the last scan that the scan-results summary shows.
struct ScanResultInfoViewData {
    int64_t countOfApps = 0;
    int64_t countOfUnusedApps = 0;
    uint64_t sizeOfApps = 0;
    int64_t countOfExtensions = 0;
    int64_t countOfStartupItems = 0;
    uint64_t sizeOfExtensions = 0;
    int64_t countOfRemainsGroups = 0;
    int64_t countOfTotalRemainsFiles = 0;
    uint64_t sizeOfRemains = 0;
    bool appsSizeIsCalculated = false;
    bool extensionsSizeIsCalculated = false;
    bool remainsSizeIsCalculated = false;
};
