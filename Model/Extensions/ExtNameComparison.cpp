#include "Model/Extensions/ExtNameComparison.h"

#include <QCollator>
#include <QLocale>

int ExtNameComparison::compare(const QString& left, const QString& right)
{
    // The C locale's collator compares code points and has no numeric mode,
    // so without a real locale names are ordered as in English.
    thread_local const QCollator collator = [] {
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setNumericMode(true);
        return made;
    }();
    return collator.compare(left, right);
}
