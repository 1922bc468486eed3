#pragma once

#include "Core/CrashReporterRecord.h"

#include <QString>
#include <QUrl>

#include <optional>

// Composes the crash report as a "mailto:" link and hands it to the user's
// mail program; nothing is sent by the program itself.
class EmailGenerator {
public:
    static inline const QString SupportAddress = QStringLiteral("support@oruvex.com");

    // Keeps the crash and opens the report of type "Crash Report".
    void generateEmailWith(const CrashReporterRecord& record);
    // The crash record text of the kept crash; empty without one.
    QString getErrorRecordString() const;
    // Opens the link: the subject is the bundle name and, when given, a
    // blank and the type; the body is followed by the "Sent from" lines.
    // Answers the link.
    QUrl createEmailOfType(const QString& type, const QString& body) const;
    // UTF-8 percent-encoding of everything but letters, digits and "-._~".
    static QString encodedString(const QString& text);

private:
    std::optional<CrashReporterRecord> m_record;
};
