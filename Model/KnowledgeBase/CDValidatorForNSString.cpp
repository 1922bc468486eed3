#include "Model/KnowledgeBase/CDValidatorForNSString.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cmath>

namespace {

CDValidationResult containsFrom(const CDValidationInfo<QString>& info, const QString& needle)
{
    const QString& subject = info.object();
    qsizetype start = 0;
    if (const std::optional<QJsonValue> s = info.numberOperand(2); s && s->isDouble()) {
        const double d = s->toDouble();
        // A negative start means the beginning; one past the end finds nothing.
        start = d <= 0 || !std::isfinite(d) ? 0 : (d >= double(subject.size()) ? subject.size() : qsizetype(d));
    }
    if (subject.size() - start < 1) {
        return CDValidationResult::value(false);
    }
    return CDValidationResult::value(subject.indexOf(needle, start, Qt::CaseInsensitive) >= 0);
}

// The pattern comes from a downloaded file: an invalid or oversized one
// matches nothing, and a search that runs past the time limit ends the test.
// (The expression engine itself gives up on runaway backtracking, reporting
// no match; the timer catches a search that was merely slow.)
CDValidationResult regexpMatch(const CDValidationInfo<QString>& info, const QString& pattern)
{
    if (pattern.size() > CDValidationLimits::MaxPatternLength) {
        return CDValidationResult::value(false);
    }
    const QRegularExpression expression(pattern);
    if (!expression.isValid()) {
        return CDValidationResult::value(false);
    }
    QElapsedTimer timer;
    timer.start();
    const bool found = expression.match(info.object()).hasMatch();
    if (timer.nsecsElapsed() > info.limits().matchTimeLimitNs) {
        return CDValidationResult::failure(CDValidationError::LimitExceeded);
    }
    return CDValidationResult::value(found);
}

} // namespace

CDValidationResult CDValidatorForNSString::validate(const CDValidationInfo<QString>& info)
{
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
