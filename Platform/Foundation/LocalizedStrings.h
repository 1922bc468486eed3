#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Platform {

// The bundle's localized-string lookup. A table "<Table>" of a language
// "<lang>" is the file <Resources>/<lang>.lproj/<Table>.strings, with an
// optional plural dictionary <Table>.stringsdict beside it. The languages
// searched, in order, are the user's preferred ones (QLocale().uiLanguages(),
// which follows the LANGUAGE/LC_*/LANG environment or QLocale::setDefault),
// each also without its region and script, then "en", then "Base"; the
// first table that has the key answers.
//
// Tables are read once per bundle, language and table and kept for the life
// of the process (the program's own resources do not change while it runs);
// lookups may come from any thread.
class LocalizedStrings {
public:
    // The language folder names searched, best first, without ".lproj".
    static QStringList preferredLocalizations();

    // The entry for the key, or the default value when no table has it.
    static QString localizedStringForKey(
        const Bundle& bundle, const QString& key, const QString& defaultValue, const QString& table);
    // The same, in the main bundle of the running program.
    static QString localizedStringForKey(const QString& key, const QString& defaultValue, const QString& table);

    // The format for the key as locale-aware formatting uses it: the first
    // language that has the key answers, with its plural dictionary's entry
    // (resolved for the arguments, see PluralDictionary) before its strings
    // table's; else the default value.
    static QString localizedFormatForKey(const Bundle& bundle, const QString& key, const QString& defaultValue,
        const QString& table, const QVariantList& arguments);
    static QString localizedFormatForKey(
        const QString& key, const QString& defaultValue, const QString& table, const QVariantList& arguments);
};

} // namespace Platform
