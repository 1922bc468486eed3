#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// The reply of a script handler: the text the handler answered. The
// program's handlers answer words; int32Value reads the first as a number,
// as the Mac's descriptor does for an integer reply.
class AppleEventDescriptor {
public:
    explicit AppleEventDescriptor(QString stringValue)
        : m_stringValue(std::move(stringValue))
    {
    }

    const QString& stringValue() const { return m_stringValue; }
    QStringList words() const { return m_stringValue.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

    // The first word as a signed 32-bit decimal; none when it is not one.
    std::optional<qint32> int32Value() const
    {
        const QStringList all = m_stringValue.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (all.isEmpty())
            return std::nullopt;
        bool ok = false;
        const qint32 value = all.first().toInt(&ok);
        return ok ? std::optional<qint32>(value) : std::nullopt;
    }

private:
    QString m_stringValue;
};

} // namespace Platform
