#pragma once

#include <QJsonArray>

// The action words of the custom-domain rule language, with their codes.
// ("and", "or" and "not" are reserved in C++, hence the capitals.)
enum class CDValidationAction {
    And = 0, // "and"
    Or = 1, // "or"
    Not = 2, // "!"
    Compare = 3, // "compare"
    Contains = 4, // "contains"
    Excludes = 5, // "excludes"
    EqualSign = 6, // "="
    HasPrefix = 7, // "hasPrefix"
    HasSuffix = 8, // "hasSuffix"
    LessSign = 9, // "<"
    GreaterSign = 10, // ">"
    Regexp = 11, // "regexp"
    Unknown = 12,
};

class CDValidationActionWords {
public:
    // The action of a rule, from its first element; words match exactly
    // (case-sensitive), anything else is Unknown.
    static CDValidationAction actionForRule(const QJsonArray& rule);
};
