/*
 * Looks up the key in operand 1 and either reports whether it is present or hands its value, with
 * the rule in operand 2, to CDValidatorForAny.
 */
#include "Model/KnowledgeBase/CDValidatorForNSDictionary.h"

#include "Model/KnowledgeBase/CDValidatorForAny.h"

CDValidationResult CDValidatorForNSDictionary::validate(const CDValidationInfo<QVariantMap>& info)
{
    const std::optional<QString> key = info.textOperand(1);
    if (!key) {
        return CDValidationResult::badParameters();
    }
    const QVariantMap& dictionary = info.object();
    switch (info.action()) {
    case CDValidationAction::Compare: {
        const auto it = dictionary.constFind(*key);
        const std::optional<QJsonArray> rule = info.arrayOperand(2);
        // A missing key is an error, not false. So "!" around a "compare" on an absent key does
        // not match either.
        if (it == dictionary.cend() || !rule) {
            return CDValidationResult::badParameters();
        }
        return CDValidatorForAny::validate(info.nested(it.value(), *rule));
    }
    case CDValidationAction::Contains:
        // Presence alone decides; the value may be of any type.
        return CDValidationResult::value(dictionary.contains(*key));
    case CDValidationAction::Excludes:
        return CDValidationResult::value(!dictionary.contains(*key));
    default:
        return CDValidationResult::badParameters();
    }
}
