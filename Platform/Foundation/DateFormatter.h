#pragma once

#include <QDateTime>
#include <QString>

namespace Platform {

// Dates for people, in the user's locale. "Medium" is the abbreviated month
// form ("Dec 16, 2026" in US English), between Qt's short and long forms.
class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long };
    static QString localizedString(const QDateTime& date, Style dateStyle, Style timeStyle);
    // The medium date pattern of the locale, derived from its long form.
    static QString mediumDatePattern();
};

} // namespace Platform
