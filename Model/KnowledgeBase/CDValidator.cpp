#include "Model/KnowledgeBase/CDValidator.h"

#include "Model/KnowledgeBase/CDValidatorForAny.h"

bool CDValidator::testPlist(const QVariant& subject, const QJsonArray& rule, const CDValidationLimits& limits)
{
    CDValidationLimits bounded = limits;
    bounded.deadline = QDeadlineTimer(std::chrono::nanoseconds(limits.timeLimitNs));
    return CDValidatorForAny::validate(CDValidationInfo<QVariant>(subject, rule, bounded)).isTrue();
}
