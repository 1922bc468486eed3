/*
 * Evaluates one rule on a subject whose type is known only at run time. The limits are checked
 * first; then the logical words are handled here by calling validate on their inner rules, and
 * other actions go to a validator picked by the subject's type. The array and dictionary
 * validators call back into validate for what they hold, so each level of nesting passes the limit
 * check again.
 */
#include "Model/KnowledgeBase/CDValidatorForAny.h"

#include "Model/KnowledgeBase/CDValidatorForNSArray.h"
#include "Model/KnowledgeBase/CDValidatorForNSDictionary.h"
#include "Model/KnowledgeBase/CDValidatorForNSNumber.h"
#include "Model/KnowledgeBase/CDValidatorForNSString.h"

CDValidationResult CDValidatorForAny::validate(const CDValidationInfo<QVariant>& info)
{
    // Depth starts at 0 and may equal the maximum, so a maximum of 32 allows 33 levels of rules.
    // Checking before any recursion bounds the stack as well as the time.
    if (info.depth() > info.limits().maxNestingDepth || info.limits().deadline.hasExpired()) {
        return CDValidationResult::failure(CDValidationError::LimitExceeded);
    }
    switch (info.action()) {
    case CDValidationAction::And:
        return validateAndOr(info, true);
    case CDValidationAction::Or:
        return validateAndOr(info, false);
    case CDValidationAction::Not:
        return validateNot(info);
    default:
        break;
    }
    const QVariant& subject = info.object();
    switch (subject.typeId()) {
    case QMetaType::QVariantMap:
        return CDValidatorForNSDictionary::validate(info.withObject(subject.toMap()));
    case QMetaType::QVariantHash: {
        // Same content as a map; rules never depend on key order.
        QVariantMap map;
        const QVariantHash hash = subject.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            map.insert(it.key(), it.value());
        }
        return CDValidatorForNSDictionary::validate(info.withObject(map));
    }
    // toList turns a string list into a list of QVariant texts, so both kinds share one validator.
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return CDValidatorForNSArray::validate(info.withObject(subject.toList()));
    case QMetaType::QString:
        return CDValidatorForNSString::validate(info.withObject(subject.toString()));
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // The number stays a QVariant, so that a large integer is not rounded by a conversion to
        // double.
        return CDValidatorForNSNumber::validate(info);
    default:
        // Dates, data and anything else the language has no words for.
        return CDValidationResult::badParameters();
    }
}

// An inner error is passed on, not negated: ["!", ["bogus"]] stays BadParameters instead of
// becoming a match.
CDValidationResult CDValidatorForAny::validateNot(const CDValidationInfo<QVariant>& info)
{
    const std::optional<QJsonArray> rule = info.arrayOperand(1);
    if (!rule) {
        return CDValidationResult::badParameters();
    }
    const CDValidationResult inner = validate(info.nested(info.object(), *rule));
    return inner.isError() ? inner : CDValidationResult::value(!inner.isTrue());
}

// Inner rules that end in BadParameters are left out, and if none gives a truth value the whole
// rule is BadParameters. For "or" with the results error, false, true, the first is skipped, the
// second sets running to false and the third returns true.
CDValidationResult CDValidatorForAny::validateAndOr(const CDValidationInfo<QVariant>& info, bool isAnd)
{
    const QJsonArray& options = info.options();
    if (options.size() < 2) {
        return CDValidationResult::badParameters();
    }
    std::optional<bool> running;
    for (qsizetype i = 1; i < options.size(); ++i) {
        const std::optional<QJsonArray> rule = info.arrayOperand(i);
        // An operand that is not an array fails the whole rule, unlike an array that merely fails
        // to evaluate.
        if (!rule) {
            return CDValidationResult::badParameters();
        }
        const CDValidationResult result = validate(info.nested(info.object(), *rule));
        if (result.isLimitExceeded()) {
            return result;
        }
        if (result.isError()) {
            continue; // counts neither way
        }
        const bool value = result.isTrue();
        // The first truth value only seeds running and never ends the loop, so operands after it
        // can still produce an error. For "and" with false, true, the second value changes nothing
        // and running stays false.
        if (!running) {
            running = value;
        } else if (isAnd && !value) {
            return CDValidationResult::value(false);
        } else if (!isAnd && value) {
            return CDValidationResult::value(true);
        }
    }
    return running ? CDValidationResult::value(*running) : CDValidationResult::badParameters();
}
