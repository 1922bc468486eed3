#pragma once

#include <QLocale>
#include <QString>
#include <QVariantList>

#include <functional>

namespace Platform {

// printf-style formatting of the texts the program shows, with the
// arguments passed as values rather than through a C variadic list, so that
// a translation can never make the formatter read what is not there.
//
// Specifiers: %@ (any value, as text), %d %i %u with the length modifiers
// hh h l ll q z t j, %% for a percent sign, and the positional forms
// %1$@, %2$d, ... with the flags - + space 0, a width and a precision (each
// at most 1000). The rules that keep outside texts harmless:
// - a specifier whose argument is missing renders empty;
// - an argument of another type than the specifier asks for renders as
//   text (an unsigned specifier shows a negative number with its sign);
// - an unknown or incomplete specifier stays in the text as written;
// - argument values are inserted as they are, never read as format text.
class StringFormatter {
public:
    // Formats without a locale: plain digits, no grouping.
    static QString format(const QString& format, const QVariantList& arguments);
    // Formats numbers the way the locale writes them (its digits, signs and
    // group separators).
    static QString localizedFormat(
        const QString& format, const QVariantList& arguments, const QLocale& locale = QLocale());

    // The format with every argument specifier given its position, so that
    // pieces of formats can be joined and still take the same arguments.
    // Specifiers without a position are numbered in order from 1, or all get
    // `fixedPosition` when it is above 0. A plural variable "%#@name@" (or
    // "%2$#@name@") counts as a specifier; `variable` receives its name and
    // position and its answer replaces it. Without `variable` the token
    // stays as written.
    static QString numberedFormat(const QString& format,
        const std::function<QString(const QString& name, int position)>& variable = {}, int fixedPosition = 0);

    // The text a value shows for %@.
    static QString describeValue(const QVariant& value);
};

} // namespace Platform
