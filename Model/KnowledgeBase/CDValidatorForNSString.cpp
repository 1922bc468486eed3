/*
 * Tests a text against the text in operand 1. "contains" ignores case and may start at an offset,
 * while "=", "hasPrefix" and "hasSuffix" respect case. "regexp" is the one action here that can
 * end in LimitExceeded, because its search runs against the deadline of the whole test.
 */
#include "Model/KnowledgeBase/CDValidatorForNSString.h"

#include "Model/KnowledgeBase/BoundedRegularExpression.h"

#include <cmath>

namespace {

CDValidationResult containsFrom(const CDValidationInfo<QString>& info, const QString& needle)
{
    const QString& subject = info.object();
    qsizetype start = 0;
    // The offset is optional, and a boolean in its place is ignored although numberOperand accepts
    // it. Clamping comes before the cast, since converting an out-of-range double to an integer is
    // undefined; 2.7 becomes 2. In "Bundle", "b" is found from 0 but not from 1.
    if (const std::optional<QJsonValue> s = info.numberOperand(2); s && s->isDouble()) {
        const double d = s->toDouble();
        // A negative start means the beginning; one past the end finds nothing.
        start = d <= 0 || !std::isfinite(d) ? 0 : (d >= double(subject.size()) ? subject.size() : qsizetype(d));
    }
    // With no text left the answer is false even for an empty needle, which indexOf would find at
    // the very end.
    if (subject.size() - start < 1) {
        return CDValidationResult::value(false);
    }
    return CDValidationResult::value(subject.indexOf(needle, start, Qt::CaseInsensitive) >= 0);
}

// The pattern comes from a downloaded file: an invalid or oversized one
// matches nothing, and a search still running when the test's deadline
// passes (or at the matcher's own bounds) ends the test.
CDValidationResult regexpMatch(const CDValidationInfo<QString>& info, const QString& pattern)
{
    // Tested before the expression is built, so an oversized pattern costs no more than this
    // comparison.
    if (pattern.size() > CDValidationLimits::MaxPatternLength) {
        return CDValidationResult::value(false);
    }
    const BoundedRegularExpression expression(pattern);
    // Time already spent by other rules of the same test shortens what is left for this search.
    switch (expression.search(info.object(), info.limits().deadline)) {
    case BoundedRegularExpression::Outcome::Match:
        return CDValidationResult::value(true);
    case BoundedRegularExpression::Outcome::NoMatch:
        return CDValidationResult::value(false);
    case BoundedRegularExpression::Outcome::LimitExceeded:
        break;
    }
    return CDValidationResult::failure(CDValidationError::LimitExceeded);
}

} // namespace

CDValidationResult CDValidatorForNSString::validate(const CDValidationInfo<QString>& info)
{
    // Read before the action is looked at, so an operand that is not text gives BadParameters for
    // every action word.
    const std::optional<QString> operand = info.textOperand(1);
    if (!operand) {
        return CDValidationResult::badParameters();
    }
    const QString& subject = info.object();
    switch (info.action()) {
    case CDValidationAction::Contains:
        return containsFrom(info, *operand);
    case CDValidationAction::EqualSign:
        return CDValidationResult::value(subject == *operand);
    case CDValidationAction::HasPrefix:
        return CDValidationResult::value(subject.startsWith(*operand, Qt::CaseSensitive));
    case CDValidationAction::HasSuffix:
        return CDValidationResult::value(subject.endsWith(*operand, Qt::CaseSensitive));
    case CDValidationAction::Regexp:
        return regexpMatch(info, *operand);
    default:
        return CDValidationResult::badParameters();
    }
}
