/*
 * Starts the time limit, evaluates the whole rule tree and folds every error into false.
 */
#include "Model/KnowledgeBase/CDValidator.h"

#include "Model/KnowledgeBase/CDValidatorForAny.h"

bool CDValidator::testPlist(const QVariant& subject, const QJsonArray& rule, const CDValidationLimits& limits)
{
    CDValidationLimits bounded = limits;
    // Replaces any deadline the caller set. Nested rules copy this one, so they all draw on the
    // same time.
    bounded.deadline = CpuTimeDeadline::fromNow(limits.timeLimitNs);
    return CDValidatorForAny::validate(CDValidationInfo<QVariant>(subject, rule, bounded)).isTrue();
}
