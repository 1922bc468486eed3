#pragma once

#include "Model/KnowledgeBase/CDValidationInfo.h"
#include "Model/KnowledgeBase/CDValidationResult.h"

#include <QVariant>

// Rules on a text: "contains", "=", "hasPrefix", "hasSuffix" and "regexp".
class CDValidatorForNSString {
public:
    static CDValidationResult validate(const CDValidationInfo<QString>& info);
};
