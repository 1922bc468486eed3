#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Byte and name helpers of the protected-data decoder.
class DataChangeCommon {
public:
    // The name of the single entry of each zip layer: "_".
    static QString innerFileName();
    // The name under which an archive is written when it is extracted on
    // disk: "tmp.dat".
    static QString tmpFileName();

    // A path that does not exist yet inside the program's fixed folder under
    // the user's temporary directory; nothing is created.
    static QString buildTempPath();
    // The same inside the folder (a null folder means the fixed one): the
    // folder joined with 10 random letters and digits, one more character
    // whenever the candidate exists.
    static QString buildTempPathInPath(const QString& folder);

    // Characters drawn uniformly from the alphabet by the secure random
    // source; empty for a count of 0 or less, or an empty alphabet.
    static QString randomStringWithLength(int count, const QString& alphabet);
    static QString randomStringWithLength(int count);

    // Upper-case hexadecimal, two characters per byte.
    static QString hexStringFromData(const QByteArray& data);
    // Reverses the order of the bytes in place.
    static void revertData(QByteArray& data);
    // The byte with its 8 bits in reverse order.
    static uint8_t reverseChar(uint8_t byte);
    // Appends the source's bytes of the range to the target. A range that
    // does not lie inside the source appends nothing and answers false.
    static bool appendToData(QByteArray& target, qsizetype offset, qsizetype length, const QByteArray& source);

    // The folder of buildTempPath, without the trailing "/".
    static QString fixedTempFolder();
};
