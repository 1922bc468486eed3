/*
 * Compares a numeric subject with the number in operand 1. Both sides are converted to Number,
 * compare orders them, and the action picks the ordering that counts as true. The ordering is
 * partial: a NaN subject is unordered, so "=", "<" and ">" are all false for it.
 */
#include "Model/KnowledgeBase/CDValidatorForNSNumber.h"

#include <QMetaType>

#include <compare>
#include <limits>

namespace {

// A number as the language compares it: whole numbers exactly (a plist
// integer may not fit a double), anything else as a double.
struct Number {
    // Tells which field holds the value: integer when true, real when false.
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
};

Number fromSubject(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return { true, v.toBool() ? 1 : 0, 0 };
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return { true, v.toLongLong(), 0 };
    case QMetaType::ULongLong:
        // A value above the qint64 maximum does not fit the integer field and is held as a double,
        // which may round it.
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
            return { true, v.toLongLong(), 0 };
        }
        return { false, 0, v.toDouble() };
    default:
        return { false, 0, v.toDouble() };
    }
}

Number fromOperand(const QJsonValue& v)
{
    if (v.isBool()) {
        return { true, v.toBool() ? 1 : 0, 0 };
    }
    const double d = v.toDouble();
    // toInteger returns its default for a number that is not a whole qint64, so the minimum marks
    // failure here. 2.5 yields the minimum, which differs from d, and stays a double; an operand
    // that really is the minimum equals d and is kept as whole.
    const qint64 i = v.toInteger(std::numeric_limits<qint64>::min());
    if (i != std::numeric_limits<qint64>::min() || d == double(i)) {
        return { true, i, 0 };
    }
    return { false, 0, d };
}

std::partial_ordering compare(const Number& a, const Number& b)
{
    // 9007199254740993 and 9007199254740992 differ here, though as doubles they would be equal.
    if (a.whole && b.whole) {
        return a.integer <=> b.integer;
    }
    // At least one side is a double, so both are compared as doubles: a subject of 2.0 equals an
    // operand of 2.
    const double x = a.whole ? double(a.integer) : a.real;
    const double y = b.whole ? double(b.integer) : b.real;
    return x <=> y;
}

} // namespace

CDValidationResult CDValidatorForNSNumber::validate(const CDValidationInfo<QVariant>& info)
{
    const std::optional<QJsonValue> operand = info.numberOperand(1);
    if (!operand) {
        return CDValidationResult::badParameters();
    }
    const std::partial_ordering order = compare(fromSubject(info.object()), fromOperand(*operand));
    switch (info.action()) {
    case CDValidationAction::EqualSign:
        return CDValidationResult::value(order == std::partial_ordering::equivalent);
    case CDValidationAction::LessSign:
        return CDValidationResult::value(order == std::partial_ordering::less);
    case CDValidationAction::GreaterSign:
        return CDValidationResult::value(order == std::partial_ordering::greater);
    default:
        return CDValidationResult::badParameters();
    }
}
