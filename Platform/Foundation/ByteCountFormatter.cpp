/*
 * Turns a byte count into short text by trying units from KB upwards until the rounded value is
 * below 1000. Zero, one and counts below the base are answered before that.
 */
#include "Platform/Foundation/ByteCountFormatter.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace Platform {

QString ByteCountFormatter::stringFromByteCount(uint64_t bytes, CountStyle style)
{
    const double base = style == CountStyle::Binary ? 1024.0 : 1000.0;
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (double(bytes) < base)
        return QStringLiteral("%1 bytes").arg(bytes);

    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr std::array<Unit, 6> units { { { "KB", 0 }, { "MB", 1 }, { "GB", 2 }, { "TB", 2 }, { "PB", 2 },
        { "EB", 2 } } };
    const QLocale locale;
    double scale = base;
    for (size_t i = 0; i < units.size(); ++i, scale *= base) {
        const double factor = std::pow(10.0, units[i].decimals);
        // 999,999 bytes round to 1000 KB, so the loop goes on and gives 1 MB. The limit is 1000 in
        // the binary style too: 1,024,000 bytes also become 1 MB.
        const double rounded = std::round(double(bytes) / scale * factor) / factor;
        // A value that rounds up to 1000 of this unit is shown in the next.
        if (rounded < 1000.0 || i + 1 == units.size()) {
            QString number = locale.toString(rounded, 'f', units[i].decimals);
            // Units without decimals must skip this, or 500 KB would lose its zeros and read 5 KB.
            if (units[i].decimals > 0) {
                const QString point = locale.decimalPoint();
                while (number.endsWith(QLatin1Char('0')))
                    number.chop(1);
                if (number.endsWith(point))
                    number.chop(point.size());
            }
            return number + QLatin1Char(' ') + QLatin1String(units[i].name);
        }
    }
    return {};
}

} // namespace Platform
