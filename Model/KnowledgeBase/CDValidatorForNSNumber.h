#pragma once

#include "Model/KnowledgeBase/CDValidationInfo.h"
#include "Model/KnowledgeBase/CDValidationResult.h"

#include <QVariant>

// Rules on a number (a property-list boolean is 1 or 0): "=", "<" and ">".
class CDValidatorForNSNumber {
public:
    static CDValidationResult validate(const CDValidationInfo<QVariant>& info);
};
