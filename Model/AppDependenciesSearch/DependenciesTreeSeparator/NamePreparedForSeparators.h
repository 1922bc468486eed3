#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The four forms of one name that the name separator compares: as given,
// lower-cased, letters and digits only, and split into its words.
class NamePreparedForSeparators {
public:
    explicit NamePreparedForSeparators(const QString& name);

    static std::shared_ptr<NamePreparedForSeparators> initWithName(const QString& name);

    const QString& originalName() const { return m_originalName; }
    // Lower-cased by the Unicode default mapping, whatever the user's locale.
    const QString& lowercaseName() const { return m_lowercaseName; }
    // The components joined without separator.
    const QString& alphanumericName() const { return m_alphanumericName; }
    // The lower-cased name split at every character that is not a letter or
    // digit; empty pieces (doubled separators, either end) are kept.
    const QStringList& nameComponents() const { return m_nameComponents; }

    // alphanumericName() of the name, without building its other forms for
    // a name of plain ASCII (most names on disk).
    static QString alphanumericNameOf(const QString& name);

    // Letters and digits of any script count; a character outside the basic
    // plane counts as one character.
    static bool isAlphanumericAt(const QString& text, qsizetype index, qsizetype* length);

private:
    QString m_originalName;
    QString m_lowercaseName;
    QString m_alphanumericName;
    QStringList m_nameComponents;
};
