#include "Network/PromoManager.h"

#include "Core/EmailGenerator.h"
#include "Core/MacOSVersion.h"
#include "Core/NSBundleInfo.h"
#include "Core/NSFileManagerUtils.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Network/PromoSettings.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Texts/EmailLocalizable.h"

#include <QSysInfo>

namespace {

const QString kPro = QStringLiteral(" Pro");

QString bundleString(QString (*read)(const Platform::Bundle&))
{
    const auto bundle = Platform::Bundle::mainBundle();
    return bundle ? read(*bundle) : QString();
}

QString withProSuffix(QString text)
{
    if (!text.endsWith(kPro))
        text += kPro;
    return text;
}

void openOnHost(const char* path)
{
    const QUrl url(PromoSettings::host() + QLatin1String(path), QUrl::StrictMode);
    if (url.isValid())
        Platform::URLOpener::shared()->openURL(url);
}

QString systemVersion()
{
    const QString version = MacOSVersion::GetInstance().runningVersion();
    return version.isEmpty() ? QSysInfo::productVersion() : version;
}

} // namespace

std::shared_ptr<PromoManager> PromoManager::GetInstance()
{
    static const std::shared_ptr<PromoManager> instance = [] {
        PromoSettings::LoadMondrakeData();
        return std::make_shared<PromoManager>();
    }();
    return instance;
}

QString PromoManager::getAppName()
{
    return bundleString(&NSBundleInfo::appName);
}

QString PromoManager::getAppShortName()
{
    return QStringLiteral("Brisko");
}

QString PromoManager::getAppNameWithProSuffix()
{
    const QString name = getAppName();
    return name.isNull() ? QString() : withProSuffix(name);
}

QString PromoManager::getAppVersion()
{
    return bundleString(&NSBundleInfo::appReleaseVersion);
}

QString PromoManager::getAppReleaseVersion()
{
    return getAppVersion();
}

QString PromoManager::getAppBuildVersion()
{
    return bundleString(&NSBundleInfo::appBuildVersion);
}

QString PromoManager::getAppReleaseVersionWithBuildNumber()
{
    return getAppReleaseVersionWithBuildNumberWithMarks(false);
}

QString PromoManager::getAppReleaseVersionWithBuildNumberWithMarks(bool withMarks)
{
    QString version = getAppReleaseVersion();
    if (version.isNull())
        return {};
    const QString build = getAppBuildVersion();
    if (withMarks)
        version.prepend(QLatin1Char('v'));
    if (!build.isNull())
        version = QStringLiteral("%1 (%2)").arg(version, build);
    return withProSuffix(version);
}

QString PromoManager::buildAppVersionWithNumbersCount(int count) const
{
    if (count < 1)
        return QString(QLatin1String(""));
    return getAppVersion().split(QLatin1Char('.')).mid(0, count).join(QLatin1Char('.'));
}

QUrl PromoManager::createEmailOfType(const QString& subjectWord, const QString& body, bool withReportAttachment) const
{
    const QString name = getAppNameWithProSuffix();
    const QString subject = subjectWord.isNull() ? name : name + QLatin1Char(' ') + subjectWord;
    const QString signature = EmailLocalizable::signatureForComputer(
        QStringLiteral("%1 %2\nOS X %3\n")
            .arg(name, getAppReleaseVersionWithBuildNumberWithMarks(true), systemVersion()));
    const QString text = (body.isNull() ? QString() : body) + QStringLiteral("\n\n") + signature;

    QString link
        = QStringLiteral("mailto:%1?subject=%2&body=%3")
              .arg(kSupportAddress, EmailGenerator::encodedString(subject), EmailGenerator::encodedString(text));
    if (withReportAttachment) {
        const QString reportPath = NSFileManagerUtils::getTempFilePathWithFileName(QStringLiteral("report.txt"));
        const auto separator = DependenciesTreeSeparator::GetInstance();
        if (!reportPath.isNull() && separator && separator->saveReportAtPath(reportPath))
            link += QStringLiteral("&attachment=")
                + EmailGenerator::encodedString(QUrl::fromLocalFile(reportPath).toString(QUrl::FullyEncoded));
    }
    const QUrl url = QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
    Platform::URLOpener::shared()->openURL(url);
    return url;
}

void PromoManager::openAppleScriptGrantAccessToControlOtherAppManualURL() const
{
    openOnHost("/mac-brisko/permission");
}

void PromoManager::openRestoreSudoPermissionsGuideURL() const
{
    openOnHost("/how-to/remove-apps-protected-by-sip#sudo");
}

QUrl PromoManager::openGoogleWithSearchRequest(const QString& text) const
{
    if (text.isNull())
        return {};
    // The whole text is percent-encoded, so that no character of a name
    // from outside ("#", "?", "%", "+") can change the address: a blank
    // gives "%20", "&" gives "%26".
    const QUrl url = QUrl::fromEncoded(kWebSearchAddress.toUtf8() + QUrl::toPercentEncoding(text));
    if (url.isValid())
        Platform::URLOpener::shared()->openURL(url);
    return url;
}
