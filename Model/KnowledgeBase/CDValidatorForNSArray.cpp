/*
 * Applies "=" to an array in one of three forms, chosen by the type of operand 1: an array of
 * rules, a number, or the text "all". The last two share countedMatch and differ only in how many
 * elements must satisfy the rule. Elements go back to CDValidatorForAny one level deeper, so they
 * may be of any type it handles.
 */
#include "Model/KnowledgeBase/CDValidatorForNSArray.h"

#include "Model/KnowledgeBase/CDValidatorForAny.h"

#include <cmath>

namespace {

// True once `needed` elements satisfy the rule; an element whose test fails
// with BadParameters counts as not satisfying it.
CDValidationResult countedMatch(const CDValidationInfo<QVariantList>& info, qint64 needed, const QJsonArray& rule)
{
    const QVariantList& elements = info.object();
    // Needing no elements is false, not trivially true, so "all" does not match an empty array.
    if (needed <= 0 || needed > elements.size()) {
        return CDValidationResult::value(false);
    }
    qint64 satisfied = 0;
    for (const QVariant& element : elements) {
        const CDValidationResult result = CDValidatorForAny::validate(info.nested(element, rule));
        if (result.isLimitExceeded()) {
            return result;
        }
        // Stops at the deciding element; those after it are not evaluated.
        if (result.isTrue() && ++satisfied >= needed) {
            return CDValidationResult::value(true);
        }
    }
    return CDValidationResult::value(false);
}

} // namespace

CDValidationResult CDValidatorForNSArray::validate(const CDValidationInfo<QVariantList>& info)
{
    if (info.action() != CDValidationAction::EqualSign) {
        return CDValidationResult::badParameters();
    }
    const QVariantList& elements = info.object();

    // An empty operand array is a list of no rules and matches an empty subject. In this form an
    // element's BadParameters fails the whole rule, whereas countedMatch only counts it as not
    // satisfied.
    if (const std::optional<QJsonArray> rules = info.rulesOperand(1)) {
        if (rules->size() != elements.size()) {
            return CDValidationResult::value(false);
        }
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const CDValidationResult result = CDValidatorForAny::validate(info.nested(elements.at(i), rules->at(i).toArray()));
            if (result.isError() || !result.isTrue()) {
                return result;
            }
        }
        return CDValidationResult::value(true);
    }

    if (const std::optional<QJsonValue> count = info.numberOperand(1)) {
        const std::optional<QJsonArray> rule = info.arrayOperand(2);
        if (!rule) {
            return CDValidationResult::badParameters();
        }
        const double n = count->isBool() ? (count->toBool() ? 1.0 : 0.0) : count->toDouble();
        // Keeps the cast below within the range of qint64.
        if (!std::isfinite(n) || std::abs(n) > 1e15) {
            return CDValidationResult::value(false);
        }
        // A fraction needs the next whole number of elements.
        qint64 needed = static_cast<qint64>(std::ceil(n));
        // A negative count is taken from the size: with 3 elements, -1 needs 2 of them, while -3
        // gives 0 and so false. -0.5 has already been rounded up to 0 and is not shifted.
        if (needed < 0) {
            needed += elements.size();
        }
        return countedMatch(info, needed, *rule);
    }

    if (info.textOperand(1) == QStringLiteral("all")) {
        const std::optional<QJsonArray> rule = info.arrayOperand(2);
        if (!rule) {
            return CDValidationResult::badParameters();
        }
        return countedMatch(info, elements.size(), *rule);
    }

    return CDValidationResult::badParameters();
}
