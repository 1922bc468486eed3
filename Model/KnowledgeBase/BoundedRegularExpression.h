#pragma once

#include "Model/KnowledgeBase/CpuTimeDeadline.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

// A regular expression whose every search ends by a deadline, for patterns
// taken from a downloaded file. The search stops where the deadline finds it
// (it is looked at between the steps of the matcher, not after the search
// returns), and at fixed bounds on backtracking steps, depth and memory.
//
// The syntax and the matching are those of QRegularExpression with its
// default options (PCRE2, UTF-16, case-sensitive, unanchored search).
// Immutable once made: one expression may be searched from many threads.
class BoundedRegularExpression {
public:
    enum class Outcome { Match, NoMatch, LimitExceeded };

    static constexpr uint32_t MatchLimit = 10'000'000;
    static constexpr uint32_t DepthLimit = 10'000;
    static constexpr uint32_t HeapLimitKiB = 16 * 1024;

    explicit BoundedRegularExpression(const QString& pattern);

    bool isValid() const { return m_code != nullptr; }

    // Whether the pattern is found anywhere in the subject; LimitExceeded
    // when the deadline passed (before or during the search) or a bound was
    // reached; NoMatch for an invalid pattern.
    Outcome search(QStringView subject, const CpuTimeDeadline& deadline) const;

private:
    struct Code;
    std::shared_ptr<Code> m_code;
};
