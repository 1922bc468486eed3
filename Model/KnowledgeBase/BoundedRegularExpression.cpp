#include "Model/KnowledgeBase/BoundedRegularExpression.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// How often the deadline is read, in matcher steps: often enough to stop
// within a small fraction of a millisecond, rarely enough to cost nothing.
constexpr unsigned kStepsPerClockReading = 256;

struct SearchState {
    const CpuTimeDeadline* deadline;
    unsigned steps = 0;
    bool expired = false;
};

// Called before every item of the pattern (the pattern is compiled with
// automatic callouts); a negative answer ends the whole search.
int checkDeadline(pcre2_callout_block*, void* data)
{
    auto* state = static_cast<SearchState*>(data);
    if (++state->steps % kStepsPerClockReading == 0 && state->deadline->hasExpired()) {
        state->expired = true;
        return PCRE2_ERROR_CALLOUT;
    }
    return 0;
}

template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};

} // namespace

struct BoundedRegularExpression::Code {
    std::unique_ptr<pcre2_code, Deleter<pcre2_code, pcre2_code_free>> compiled;
};

BoundedRegularExpression::BoundedRegularExpression(const QString& pattern)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
        PCRE2_UTF | PCRE2_AUTO_CALLOUT, &error, &offset, nullptr);
    if (compiled) {
        m_code = std::make_shared<Code>();
        m_code->compiled.reset(compiled);
    }
}

BoundedRegularExpression::Outcome BoundedRegularExpression::search(
    QStringView subject, const CpuTimeDeadline& deadline) const
{
    if (!m_code)
        return Outcome::NoMatch;
    if (deadline.hasExpired())
        return Outcome::LimitExceeded;
    std::unique_ptr<pcre2_match_context, Deleter<pcre2_match_context, pcre2_match_context_free>> context(
        pcre2_match_context_create(nullptr));
    std::unique_ptr<pcre2_match_data, Deleter<pcre2_match_data, pcre2_match_data_free>> matchData(
        pcre2_match_data_create(1, nullptr));
    if (!context || !matchData)
        return Outcome::LimitExceeded;
    SearchState state { &deadline };
    pcre2_set_callout(context.get(), checkDeadline, &state);
    pcre2_set_match_limit(context.get(), MatchLimit);
    pcre2_set_depth_limit(context.get(), DepthLimit);
    pcre2_set_heap_limit(context.get(), HeapLimitKiB);
    static const char16_t empty[] = u"";
    const char16_t* text = subject.isNull() ? empty : subject.utf16();
    const int result = pcre2_match(m_code->compiled.get(), reinterpret_cast<PCRE2_SPTR>(text),
        PCRE2_SIZE(subject.size()), 0, 0, matchData.get(), context.get());
    if (result >= 0)
        return Outcome::Match;
    switch (result) {
    case PCRE2_ERROR_CALLOUT:
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_NOMEMORY:
        return Outcome::LimitExceeded;
    default:
        // No match, or a subject that is not valid UTF-16.
        return Outcome::NoMatch;
    }
}
