#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Platform {

// A ".strings" table: the Mac's `"key" = "value";` text, in UTF-8 or UTF-16
// (with or without a byte-order mark), or a property-list dictionary (XML
// or binary) as compiled tables are stored.
//
// The text form accepts /* */ and // comments, quoted strings with the
// escapes \" \' \\ \a \b \f \n \r \t \v, \Uxxxx / \uxxxx (up to four hex
// digits) and up to three octal digits, unquoted simple words
// (letters, digits and _ $ + / : . -), and `"key";` as a key that names
// itself. Tables come from outside the program (translations), so a fault
// never ends in a crash: the entries read before it are kept and the rest
// of the file is ignored.
class StringsTable {
public:
    // The entries of the table; `complete` tells whether the whole text was
    // read without a fault.
    static QHash<QString, QString> fromData(const QByteArray& data, bool* complete = nullptr);
    // The entries of the file; a missing file, a folder or anything that is
    // not a regular file gives no entries and an incomplete read.
    static QHash<QString, QString> readFile(const QString& path, bool* complete = nullptr);

    // The text of the table's bytes, decoded after its byte-order mark or,
    // without one, as UTF-16 when its zero bytes say so, else as UTF-8.
    static QString decodeText(const QByteArray& data);
};

} // namespace Platform
