#include "Platform/Foundation/PluralDictionary.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StringFormatter.h"

#include <functional>

namespace Platform {

namespace {

const QString kFormatKey = QStringLiteral("NSStringLocalizedFormatKey");
const QString kSpecTypeKey = QStringLiteral("NSStringFormatSpecTypeKey");
const QString kPluralRuleType = QStringLiteral("NSStringPluralRuleType");
// The format's variables, and the variables their forms name.
constexpr int kMaxVariableLevels = 2;
constexpr qsizetype kMaxExpandedCharacters = 64 * 1024;

QString stringValue(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The count an argument stands for; texts that hold a number count too.
qlonglong countOf(const QVariant& argument, bool& ok)
{
    ok = false;
    if (!argument.isValid())
        return 0;
    if (argument.typeId() == QMetaType::Double || argument.typeId() == QMetaType::Float) {
        ok = true;
        return qlonglong(argument.toDouble());
    }
    return argument.toString().toLongLong(&ok);
}

} // namespace

PluralDictionary PluralDictionary::fromData(const QByteArray& data)
{
    return fromValue(PropertyList::fromData(data));
}

PluralDictionary PluralDictionary::readFile(const QString& path)
{
    // A dictionary is a property list, read as one: regular files only.
    return fromValue(PropertyList::readFile(path));
}

PluralDictionary PluralDictionary::fromValue(const std::optional<QVariant>& value)
{
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return {};
    return PluralDictionary(value->toMap());
}

bool PluralDictionary::contains(const QString& key) const
{
    const QVariant entry = m_entries.value(key);
    return entry.typeId() == QMetaType::QVariantMap && !stringValue(entry.toMap(), kFormatKey).isNull();
}

QString PluralDictionary::pluralCategory(qlonglong count)
{
    if (count == 0)
        return QStringLiteral("zero");
    if (count == 1)
        return QStringLiteral("one");
    return QStringLiteral("other");
}

QString PluralDictionary::resolvedFormat(const QString& key, const QVariantList& arguments) const
{
    if (!contains(key))
        return {};
    const QVariantMap entry = m_entries.value(key).toMap();
    // A form may name further variables of the entry (the wording of one
    // count chosen by another); those are expanded once more, and a variable
    // inside their forms stays as written, so no entry can make the
    // expansion recurse. The forms put in may add up to a bounded number of
    // characters, the rest are left out, so that an entry whose forms name
    // each other many times over cannot make the text grow without bound.
    qsizetype budget = kMaxExpandedCharacters;
    std::function<QString(const QString&, int, int)> variable;
    variable = [&entry, &arguments, &variable, &budget](const QString& name, int position, int level) -> QString {
        const QVariant ruleValue = entry.value(name);
        if (ruleValue.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariantMap rule = ruleValue.toMap();
        if (stringValue(rule, kSpecTypeKey) != kPluralRuleType)
            return {};
        bool ok = false;
        const qsizetype index = position - 1;
        const qlonglong count = index < arguments.size() ? countOf(arguments.at(index), ok) : 0;
        QString form;
        if (ok)
            form = stringValue(rule, pluralCategory(count));
        if (form.isNull())
            form = stringValue(rule, QStringLiteral("other"));
        budget -= form.size();
        if (budget < 0)
            return {};
        // The form's own specifiers without a position show the variable's
        // argument.
        if (level >= kMaxVariableLevels)
            return StringFormatter::numberedFormat(form, {}, position);
        return StringFormatter::numberedFormat(
            form, [&variable, level](const QString& inner, int at) { return variable(inner, at, level + 1); },
            position);
    };
    return StringFormatter::numberedFormat(
        stringValue(entry, kFormatKey), [&variable](const QString& name, int at) { return variable(name, at, 1); });
}

} // namespace Platform
