#pragma once

#include <QtGlobal>

// Bounds on evaluating one rule. Rules come from a downloaded file, so a
// rule nested too deeply or a regular expression that runs too long makes
// the whole test answer false.
class CDValidationLimits {
public:
    static constexpr int DefaultMaxNestingDepth = 32;
    static constexpr qint64 DefaultMatchTimeLimitNs = 50'000'000; // 50 ms
    static constexpr qsizetype MaxPatternLength = 1024;

    int maxNestingDepth = DefaultMaxNestingDepth;
    qint64 matchTimeLimitNs = DefaultMatchTimeLimitNs;
};
