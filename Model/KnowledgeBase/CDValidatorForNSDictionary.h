#pragma once

#include "Model/KnowledgeBase/CDValidationInfo.h"
#include "Model/KnowledgeBase/CDValidationResult.h"

#include <QVariant>

// Rules on a dictionary: "compare", "contains" and "excludes" with a key.
class CDValidatorForNSDictionary {
public:
    static CDValidationResult validate(const CDValidationInfo<QVariantMap>& info);
};
