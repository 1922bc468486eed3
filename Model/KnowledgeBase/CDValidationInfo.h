#pragma once

#include "Model/KnowledgeBase/CDValidationAction.h"
#include "Model/KnowledgeBase/CDValidationLimits.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <optional>

// One rule applied to one subject. The whole rule is kept as `options`, the
// action word at index 0, so operand i is element i. `depth` counts the
// rules above this one.
template <typename Subject>
class CDValidationInfo {
public:
    CDValidationInfo(Subject object, QJsonArray options, CDValidationLimits limits = {}, int depth = 0)
        : m_action(CDValidationActionWords::actionForRule(options))
        , m_object(std::move(object))
        , m_options(std::move(options))
        , m_limits(limits)
        , m_depth(depth)
    {
    }

    CDValidationAction action() const { return m_action; }
    const Subject& object() const { return m_object; }
    const QJsonArray& options() const { return m_options; }
    const CDValidationLimits& limits() const { return m_limits; }
    int depth() const { return m_depth; }

    // The same rule on the subject seen as another type.
    template <typename Other>
    CDValidationInfo<Other> withObject(Other other) const
    {
        return CDValidationInfo<Other>(std::move(other), m_options, m_limits, m_depth);
    }

    // Another rule on another subject, one level deeper.
    CDValidationInfo<QVariant> nested(QVariant subject, QJsonArray rule) const
    {
        return CDValidationInfo<QVariant>(std::move(subject), std::move(rule), m_limits, m_depth + 1);
    }

    std::optional<QString> textOperand(qsizetype i) const
    {
        const QJsonValue v = operand(i);
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    }

    // JSON true and false are numbers (1 and 0), as they are in property lists.
    std::optional<QJsonValue> numberOperand(qsizetype i) const
    {
        const QJsonValue v = operand(i);
        return v.isDouble() || v.isBool() ? std::optional<QJsonValue>(v) : std::nullopt;
    }

    std::optional<QJsonArray> arrayOperand(qsizetype i) const
    {
        const QJsonValue v = operand(i);
        return v.isArray() ? std::optional<QJsonArray>(v.toArray()) : std::nullopt;
    }

    // An array whose elements are all arrays.
    std::optional<QJsonArray> rulesOperand(qsizetype i) const
    {
        std::optional<QJsonArray> a = arrayOperand(i);
        if (!a) {
            return std::nullopt;
        }
        for (const QJsonValue& element : *a) {
            if (!element.isArray()) {
                return std::nullopt;
            }
        }
        return a;
    }

private:
    QJsonValue operand(qsizetype i) const
    {
        return i >= 0 && i < m_options.size() ? m_options.at(i) : QJsonValue(QJsonValue::Undefined);
    }

    CDValidationAction m_action;
    Subject m_object;
    QJsonArray m_options;
    CDValidationLimits m_limits;
    int m_depth = 0;
};
