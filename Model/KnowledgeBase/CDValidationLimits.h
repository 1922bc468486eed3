#pragma once

#include "Model/KnowledgeBase/CpuTimeDeadline.h"

#include <QtGlobal>

// Bounds on evaluating one rule. Rules come from a downloaded file, so a
// rule nested too deeply or a test that runs too long makes the whole test
// answer false.
class CDValidationLimits {
public:
    static constexpr int DefaultMaxNestingDepth = 32;
    static constexpr qint64 DefaultTimeLimitNs = 50'000'000; // 50 ms
    static constexpr qsizetype MaxPatternLength = 1024;

    int maxNestingDepth = DefaultMaxNestingDepth;
    // The processor time one whole test may take, every rule and search in
    // it together.
    qint64 timeLimitNs = DefaultTimeLimitNs;
    // When the test started now must end; CDValidator sets it from
    // timeLimitNs, and each rule and search of the test stops by it.
    CpuTimeDeadline deadline;
};
