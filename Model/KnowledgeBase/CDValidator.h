#pragma once

#include "Model/KnowledgeBase/CDValidationLimits.h"

#include <QJsonArray>
#include <QVariant>

// Entry point of the custom-domain rule language. Free of shared state.
class CDValidator {
public:
    // True when the subject (usually an Info dictionary) satisfies the rule;
    // false when it does not, when the rule is malformed, and when a limit
    // was exceeded.
    static bool testPlist(const QVariant& subject, const QJsonArray& rule, const CDValidationLimits& limits = {});
};
