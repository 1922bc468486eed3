#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace Platform {

// A ".stringsdict" table: a property-list dictionary whose entries give a
// text's format ("NSStringLocalizedFormatKey") with plural variables
// ("%#@files@"), each a dictionary of the rule type "NSStringPluralRuleType"
// with forms under "zero", "one" and "other". Forms are chosen by English
// rules: "zero" for 0 when the entry has it, "one" for 1, "other" otherwise
// (and whenever the chosen form is missing).
class PluralDictionary {
public:
    PluralDictionary() = default;
    // Data that is no dictionary gives an empty table.
    static PluralDictionary fromData(const QByteArray& data);
    // Only a regular file is read.
    static PluralDictionary readFile(const QString& path);

    bool isEmpty() const { return m_entries.isEmpty(); }
    // Whether the key has an entry with a format text.
    bool contains(const QString& key) const;

    // The key's format with every plural variable replaced by the form that
    // its argument chooses; a variable named inside a chosen form is
    // replaced too, one level deep. Every specifier of the result carries its
    // position, so it is formatted with the same arguments as the key's
    // text. Null when the key has no entry.
    QString resolvedFormat(const QString& key, const QVariantList& arguments) const;

    // "zero", "one" or "other" for a count.
    static QString pluralCategory(qlonglong count);

private:
    static PluralDictionary fromValue(const std::optional<QVariant>& value);

    explicit PluralDictionary(QVariantMap entries)
        : m_entries(std::move(entries))
    {
    }

    QVariantMap m_entries;
};

} // namespace Platform
