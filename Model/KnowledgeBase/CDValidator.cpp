#include "Model/KnowledgeBase/CDValidator.h"

#include "Model/KnowledgeBase/CDValidatorForAny.h"

bool CDValidator::testPlist(const QVariant& subject, const QJsonArray& rule, const CDValidationLimits& limits)
{
    return CDValidatorForAny::validate(CDValidationInfo<QVariant>(subject, rule, limits)).isTrue();
}
