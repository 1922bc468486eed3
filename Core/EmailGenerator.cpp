/*
 * Puts a crash report or other text into a mailto link and opens it. generateEmailWith has to run
 * before getErrorRecordString yields anything, because it keeps the record that the latter formats
 * with the current crash count. createEmailOfType adds program and system details and returns the
 * link without telling whether a mail program took it.
 */
#include "Core/EmailGenerator.h"

#include "Core/CacheManager.h"
#include "Core/MacOSVersion.h"
#include "Core/NSBundleInfo.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/URLOpener.h"

#include <QSysInfo>

namespace {

QString operatingSystemVersion()
{
    const QString version = MacOSVersion::GetInstance().runningVersion();
    return version.isEmpty() ? QSysInfo::productVersion() : version;
}

} // namespace

void EmailGenerator::generateEmailWith(const CrashReporterRecord& record)
{
    m_record = record;
    createEmailOfType(QStringLiteral("Crash Report"), getErrorRecordString());
}

QString EmailGenerator::getErrorRecordString() const
{
    return m_record ? m_record->recordStringWithCrashesCount(CacheManager::crashesCount()) : QString();
}

QUrl EmailGenerator::createEmailOfType(const QString& type, const QString& body) const
{
    const auto bundle = Platform::Bundle::mainBundle();
    const QString appName = NSBundleInfo::appName(*bundle);
    const QString appVersion = NSBundleInfo::appReleaseVersion(*bundle);
    const QString appNameTag = QStringLiteral("#appname#");

    QString subject = appNameTag;
    if (!type.isNull())
        subject += QLatin1Char(' ') + type;
    subject.replace(appNameTag, appName);

    // The body is joined on after the replacements, so tags that occur in it stay as they are.
    QString signature = QStringLiteral("\n\nSent from:\n#appname# v#appversion#\nOS X #osversion#\n");
    signature.replace(appNameTag, appName);
    signature.replace(QStringLiteral("#appversion#"), appVersion);
    signature.replace(QStringLiteral("#osversion#"), operatingSystemVersion());

    // All three texts go into one arg call: chained calls could take percent sequences of an
    // already encoded text, such as "%2C" for a comma, for place markers.
    const QString link = QStringLiteral("mailto:%1?%2&%3")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(SupportAddress, "@")),
                                 QStringLiteral("SUBJECT=") + encodedString(subject),
                                 QStringLiteral("BODY=") + encodedString(body + signature));
    // Percent-encoding left only ASCII, so toLatin1 loses nothing.
    const QUrl url = QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
    Platform::URLOpener::shared()->openURL(url);
    return url;
}

QString EmailGenerator::encodedString(const QString& text)
{
    // Qt leaves only the unreserved characters as they are, so every one of
    // "!*'();:@&=+$,/?%#[]" is encoded too.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
