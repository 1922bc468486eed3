#pragma once

#include <QString>
#include <QVariant>

// String helpers used on names and paths throughout both programs.
class NSStringExtra {
public:
    // True when the string ends with the suffix, letters compared without
    // regard to case; false for a null or empty suffix.
    static bool hasCaseInsensitiveSuffix(const QString& string, const QString& suffix);
    // True when the string begins with the text, letters compared without
    // regard to case as QString compares them. Paths are tested this way for
    // every found file, so an ASCII text takes a quick way.
    static bool startsWithCaseInsensitive(QStringView string, QLatin1String text);
    // The string with only the first literal occurrence of the target
    // replaced; unchanged when the target does not occur.
    static QString stringByReplacingFirstOccuranceOfString(
        const QString& string, const QString& target, const QString& replacement);
    // The value when it holds a string, else a null QString.
    static QString asString(const QVariant& object);
};
