/*
 * Turns a date into text in the default QLocale: date part and time part are each formatted by
 * their own style, then joined. Qt has no medium date form, so that pattern is cut from the long
 * one.
 */
#include "Platform/Foundation/DateFormatter.h"

#include <QLocale>
#include <QRegularExpression>

namespace Platform {

QString DateFormatter::mediumDatePattern()
{
    QString pattern = QLocale().dateFormat(QLocale::LongFormat);
    // Drop the weekday with what separates it, then shorten the month name.
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*|\\s*[,.]?\\s*d{4}"));
    // In US English "dddd, MMMM d, yyyy" loses "dddd, " here and ends as "MMM d, yyyy"; the second
    // alternative serves patterns with the weekday last.
    pattern.remove(weekday);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern.trimmed();
}

QString DateFormatter::localizedString(const QDateTime& date, Style dateStyle, Style timeStyle)
{
    if (!date.isValid())
        return {};
    const QLocale locale;
    const QDateTime local = date.toLocalTime();
    QStringList parts;
    switch (dateStyle) {
    case Style::None:
        break;
    case Style::Short:
        parts << locale.toString(local.date(), QLocale::ShortFormat);
        break;
    case Style::Medium:
        parts << locale.toString(local.date(), mediumDatePattern());
        break;
    case Style::Long:
        parts << locale.toString(local.date(), QLocale::LongFormat);
        break;
    }
    switch (timeStyle) {
    case Style::None:
        break;
    case Style::Short:
    // Times have no medium form: Medium gives the short one.
    case Style::Medium:
        parts << locale.toString(local.time(), QLocale::ShortFormat);
        break;
    case Style::Long:
        parts << locale.toString(local.time(), QLocale::LongFormat);
        break;
    }
    // A style of None adds no part, so no stray comma appears.
    return parts.join(QStringLiteral(", "));
}

} // namespace Platform
