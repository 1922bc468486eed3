#pragma once

#include <QString>
#include <QVariantList>

// How every text catalogue reaches its words: a fixed key in the catalogue's
// strings table of the running program's main bundle, with the catalogue's
// English text as the value when the table has no entry. Stateless; callable
// on any thread.
class CatalogueText {
public:
    // The value a key built at run time is looked up with; a result equal to
    // it means the table has no entry.
    static inline const QString kMissingEntryMarker = QStringLiteral("???");

    // A text without arguments.
    static QString text(const QString& table, const QString& key, const QString& english);

    // A formatted text, formatted with the user's locale; the table's plural
    // dictionary may give the format for the key.
    static QString localizedFormat(
        const QString& table, const QString& key, const QString& english, const QVariantList& arguments);

    // A formatted text, formatted plainly, without a locale.
    static QString plainFormat(
        const QString& table, const QString& key, const QString& english, const QVariantList& arguments);

    // The entry of a key built at run time; null when the table has none
    // (an entry that is literally "???" counts as none).
    static QString entryForBuiltKey(const QString& table, const QString& key);
};
