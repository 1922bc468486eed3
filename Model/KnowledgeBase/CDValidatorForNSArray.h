#pragma once

#include "Model/KnowledgeBase/CDValidationInfo.h"
#include "Model/KnowledgeBase/CDValidationResult.h"

#include <QVariant>

// Rules on an array: the three forms of "=" (element by element, counted, all).
class CDValidatorForNSArray {
public:
    static CDValidationResult validate(const CDValidationInfo<QVariantList>& info);
};
