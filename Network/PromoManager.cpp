/*
 * Keeps one shared manager that feeds two downloaded pages, toolvane and news, and builds support
 * mails and web addresses, the mails from the app's name and version. GetInstance loads the
 * settings, creates the manager and runs init, which subscribes to news changes and then makes the
 * downloaders. A news change passes through onNewsUpdated to a handler that is kept apart from the
 * manager, under its own mutex. The text of a support mail comes from supportMessageOfType and
 * goes out either as a mailto link or through the mail composer.
 */
#include "Network/PromoManager.h"

#include "Core/EmailGenerator.h"
#include "Core/MacOSVersion.h"
#include "Core/NSBundleInfo.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/AppNotification.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Network/AppRemoteSettings.h"
#include "Network/HTMLDownloader.h"
#include "Network/NSURLUTMmarks.h"
#include "Network/NSUserDefaultsPromoManagerDefaults.h"
#include "Network/PromoSettings.h"
#include "Network/SupportReportFiles.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Texts/EmailLocalizable.h"

#include <QSysInfo>

#include <mutex>

namespace {

const QString kPro = QStringLiteral(" Pro");

// Null when there is no main bundle; getAppNameWithProSuffix and the version text test for that
// null.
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

QString systemVersion()
{
    const QString version = MacOSVersion::GetInstance().runningVersion();
    return version.isEmpty() ? QSysInfo::productVersion() : version;
}

std::mutex& handlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// One handler for the whole process, not one for each manager; read and set it only with
// handlerMutex held.
PromoManager::NewsAutoShowHandler& newsAutoShowHandler()
{
    static PromoManager::NewsAutoShowHandler handler;
    return handler;
}

// The part both pages share. The callers add the address, root tag, folder prefix and notification
// names. The period is in seconds: 604800 is seven days, 86400 one day.
HTMLDownloaderInitData pageDownloaderData(int width, int height, const QString& fileName, int period)
{
    HTMLDownloaderInitData data;
    data.embedded_version = 0;
    data.embedded_width = width;
    data.embedded_height = height;
    data.embedded_file_name = fileName;
    data.file_name_to_load = fileName;
    data.seconds_between_update = period;
    data.xml_version_tag = QStringLiteral("version");
    data.xml_content_url_tag = QStringLiteral("url");
    data.xml_window_width_tag = QStringLiteral("width");
    data.xml_window_height_tag = QStringLiteral("height");
    data.parentFolderPath = PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport();
    return data;
}

} // namespace

namespace {

std::mutex g_sharedMutex;
std::shared_ptr<PromoManager> g_shared; // under g_sharedMutex

} // namespace

std::shared_ptr<PromoManager> PromoManager::GetInstance()
{
    // Held until the object is ready, so that no thread gets one without its downloaders. The
    // mutex is not recursive: nothing that init runs on this thread may call GetInstance.
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared) {
        // Comes first because init reads the page and settings addresses from PromoSettings.
        PromoSettings::LoadMondrakeData();
        auto created = std::make_shared<PromoManager>();
        // Can't be done in the constructor, where weak_from_this would still be empty.
        created->init();
        g_shared = std::move(created);
    }
    return g_shared;
}

// Drops both the object and the loaded settings, so that the next GetInstance runs the whole
// set-up again. Anyone still holding the old manager keeps it alive.
void PromoManager::forgetSharedInstanceForTesting()
{
    std::lock_guard lock(g_sharedMutex);
    g_shared.reset();
    PromoSettings::forgetLoadedDataForTesting();
}

void PromoManager::init()
{
    // The older notification centre this manager was the delegate of does
    // not exist here; its one answer is userNotificationCenterShouldPresentNotification.
    const std::weak_ptr<PromoManager> weak = weak_from_this();
    // The callback holds only a weak pointer: a strong one would keep the manager alive, and its
    // destructor, which removes the observer, would not run.
    Platform::NotificationCenter::defaultCenter().addObserver(
        m_observerToken, kNewsHtmlChangedNotificationName, [weak](const Platform::Notification&) {
            if (const auto self = weak.lock())
                self->onNewsUpdated();
        });
    m_toolvaneDownloader = HTMLDownloader::initUsingData(toolvaneDownloaderInitData());
    m_newsDownloader = HTMLDownloader::initUsingData(newsDownloaderInitData());
    m_remoteSettings = AppRemoteSettings::initWithUrl(PromoSettings::remoteSettingsURL());
}

PromoManager::~PromoManager()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

HTMLDownloaderInitData PromoManager::toolvaneDownloaderInitData()
{
    HTMLDownloaderInitData data = pageDownloaderData(733, 381, QStringLiteral("toolvane.html"), 604800);
    data.xml_url = PromoSettings::getToolvaneXMLWebURL();
    data.xml_root_tag = QStringLiteral("toolvane");
    data.html_folder_prefix = QStringLiteral("Toolvane_v");
    data.htmlChangedNotificationName = kToolvaneHtmlChangedNotificationName;
    data.endOfInitNotificationName = kToolvaneDownloaderInitEndNotificationName;
    NSUserDefaultsPromoManagerDefaults::initToolvaneDownloaderData(data);
    return data;
}

HTMLDownloaderInitData PromoManager::newsDownloaderInitData()
{
    HTMLDownloaderInitData data = pageDownloaderData(400, 401, QStringLiteral("news.html"), 86400);
    data.xml_url = PromoSettings::getNewsXMLWebURL();
    data.xml_root_tag = QStringLiteral("news");
    data.xml_custom_data_tag = QStringLiteral("data");
    data.html_folder_prefix = QStringLiteral("News2_v");
    data.htmlChangedNotificationName = kNewsHtmlChangedNotificationName;
    NSUserDefaultsPromoManagerDefaults::initNewsDownloaderData(data);
    return data;
}

// Nothing stored counts as unread. Otherwise only a higher version is fresh: with 5 stored, 5
// gives false and 6 gives true. Without a downloader the version is taken as 0.
bool PromoManager::isHasFreshNewsForProVersion(bool) const
{
    const std::optional<qint64> read = NSUserDefaultsPromoManagerDefaults::lastReadedNewsVersion();
    return !read || *read < qint64(m_newsDownloader ? m_newsDownloader->getVersion() : 0);
}

void PromoManager::markNewsAsReaded()
{
    // Stored before the notification is created, so that a listener asking
    // isHasFreshNewsForProVersion gets the new answer.
    NSUserDefaultsPromoManagerDefaults::setLastReadedNewsVersion(m_newsDownloader ? m_newsDownloader->getVersion() : 0);
    AppNotification::CreateNewsWasMarkedAsReadNotification();
}

void PromoManager::onNewsUpdated()
{
    // The observer is registered before the downloaders are made, so a notification may find none
    // yet.
    if (!m_newsDownloader)
        return;
    const auto& custom = m_newsDownloader->getCustomData();
    // Only the exact text "all" leads to the handler; missing custom data or another value ends
    // here.
    if (!custom || custom->value(QStringLiteral("auto-show")) != QLatin1String("all"))
        return;
    // Copied under the lock and called after its release, so that the handler may itself call
    // setNewsAutoShowHandler without a deadlock. A handler replaced in between can still run once.
    NewsAutoShowHandler handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = newsAutoShowHandler();
    }
    if (handler)
        handler();
}

void PromoManager::setNewsAutoShowHandler(NewsAutoShowHandler handler)
{
    std::lock_guard lock(handlerMutex());
    newsAutoShowHandler() = std::move(handler);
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
    // A missing name stays null instead of turning into a bare " Pro".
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

// With version "2.1" and build "345" the result is "v2.1 (345) Pro" with marks and "2.1 (345) Pro"
// without; a missing build leaves "2.1 Pro".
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
    // mid takes a count of -1 as "to the end" and would give the whole version. From 1 up, a count
    // of 2 turns "3.4.1" into "3.4", and one beyond the parts gives them all.
    if (count < 1)
        return QString(QLatin1String(""));
    return getAppVersion().split(QLatin1Char('.')).mid(0, count).join(QLatin1Char('.'));
}

Platform::MailMessage PromoManager::supportMessageOfType(
    const QString& subjectWord, const QString& body, bool withReportAttachment) const
{
    const QString name = getAppNameWithProSuffix();
    Platform::MailMessage message;
    message.recipients = QStringList { kSupportAddress };
    message.subject = subjectWord.isNull() ? name : name + QLatin1Char(' ') + subjectWord;
    const QString signature = EmailLocalizable::signatureForComputer(
        QStringLiteral("%1 %2\nOS X %3\n")
            .arg(name, getAppReleaseVersionWithBuildNumberWithMarks(true), systemVersion()));
    message.body = (body.isNull() ? QString() : body) + QStringLiteral("\n\n") + signature;
    if (withReportAttachment) {
        // The report is attached only once it has been saved; if that fails, the mail goes without
        // it. An attached file is left to the caller, which must keep or remove it.
        const QString reportPath = NSFileManagerUtils::getTempFilePathWithFileName(QStringLiteral("report.txt"));
        const auto separator = DependenciesTreeSeparator::GetInstance();
        if (!reportPath.isNull() && separator && separator->saveReportAtPath(reportPath))
            message.attachments << reportPath;
    }
    return message;
}

QUrl PromoManager::createEmailOfType(const QString& subjectWord, const QString& body, bool withReportAttachment) const
{
    const Platform::MailMessage message = supportMessageOfType(subjectWord, body, withReportAttachment);
    // One arg call fills in all the texts. In a chain of calls the "%20" of an encoded subject
    // would be read as a place marker by the next one.
    QString link = QStringLiteral("mailto:%1?subject=%2&body=%3")
                       .arg(kSupportAddress, EmailGenerator::encodedString(message.subject),
                           EmailGenerator::encodedString(message.body));
    for (const QString& attachment : message.attachments) {
        link += QStringLiteral("&attachment=")
            + EmailGenerator::encodedString(QUrl::fromLocalFile(attachment).toString(QUrl::FullyEncoded));
        SupportReportFiles::shared().keep(attachment);
    }
    // The parts are already encoded: fromEncoded leaves "%26" as it is, where a second encoding
    // would give "%2526".
    const QUrl url = QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
    Platform::URLOpener::shared()->openURL(url);
    return url;
}

bool PromoManager::composeEmailOfType(const QString& subjectWord, const QString& body, bool withReportAttachment) const
{
    const Platform::MailMessage message = supportMessageOfType(subjectWord, body, withReportAttachment);
    const bool started = Platform::MailComposer::compose(message);
    for (const QString& report : message.attachments) {
        // A started mail still needs its report; if none was started, nobody will read the file,
        // so it is removed.
        if (started)
            SupportReportFiles::shared().keep(report);
        else
            SupportReportFiles::shared().remove(report);
    }
    return started;
}

QUrl PromoManager::makersPageURL(const QString& path, bool withMarks)
{
    // Plain joining, with no slash added; the callers below pass paths that begin with one.
    const QString address = PromoSettings::host() + path;
    return withMarks ? NSURLUTMmarks::URLWithUTMmarksFromString(address) : QUrl(address, QUrl::StrictMode);
}

void PromoManager::openMakersPage(const QString& path, bool withMarks)
{
    const QUrl url = makersPageURL(path, withMarks);
    if (url.isValid())
        Platform::URLOpener::shared()->openURL(url);
}

void PromoManager::openAppleScriptGrantAccessToControlOtherAppManualURL() const
{
    openMakersPage(QStringLiteral("/mac-brisko/permission"), false);
}

void PromoManager::openRestoreSudoPermissionsGuideURL() const
{
    openMakersPage(QStringLiteral("/how-to/remove-apps-protected-by-sip#sudo"), false);
}

// The address is returned even when it is not valid and nothing was opened; a null text gives an
// empty one.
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
