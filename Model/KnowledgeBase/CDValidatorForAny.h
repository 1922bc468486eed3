#pragma once

#include "Model/KnowledgeBase/CDValidationInfo.h"
#include "Model/KnowledgeBase/CDValidationResult.h"

#include <QVariant>

// Evaluates "and", "or" and "!" for any subject and hands every other rule
// to the validator of the subject's type (dictionary, array, text, number).
class CDValidatorForAny {
public:
    static CDValidationResult validate(const CDValidationInfo<QVariant>& info);

private:
    static CDValidationResult validateNot(const CDValidationInfo<QVariant>& info);
    static CDValidationResult validateAndOr(const CDValidationInfo<QVariant>& info, bool isAnd);
};
