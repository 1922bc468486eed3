/*
 * Builds the web addresses from the host setting and keeps them in one static struct behind a
 * mutex. LoadMondrakeData() fills the struct once and the getters hand out copies, so before the
 * load they give empty URLs. host() and isHostSetToNothing() read the setting anew on each call; a
 * change made after the load therefore reaches them, but not the stored addresses.
 */
#include "Network/PromoSettings.h"

#include "Network/NSURLUTMmarks.h"
#include "Platform/Foundation/UserDefaults.h"

#include <atomic>
#include <mutex>

namespace {

// Read from the updater's chain while the promotion manager may set them.
std::mutex& urlMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct LoadedURLs {
    bool loaded = false;
    QUrl toolvane;
    QUrl news;
    QUrl appsData;
    QUrl remoteSettings;
    QUrl terms;
};

LoadedURLs& stored()
{
    static LoadedURLs urls;
    return urls;
}

QUrl onHost(const char* path)
{
    return QUrl(PromoSettings::host() + QLatin1String(path));
}

// Only an https origin: a scheme, a host and perhaps a port, nothing more.
bool isOrigin(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() && url.userInfo().isEmpty()
        && (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() && !url.hasFragment();
}

std::atomic<bool>& missingHostMeansNothing()
{
    static std::atomic<bool> nothing = false;
    return nothing;
}

} // namespace

void PromoSettings::LoadMondrakeData()
{
    // Held while host() and onHost() run, so neither may call a getter of this class: std::mutex
    // is not recursive.
    std::lock_guard lock(urlMutex());
    LoadedURLs& urls = stored();
    if (urls.loaded)
        return;
    // Set before the host is looked at, so a load with the host set to nothing counts as done too.
    urls.loaded = true;
    if (!isHostSetToNothing()) {
        urls.toolvane = onHost("/promo/mac-brisko/toolsPro.xml");
        urls.news = onHost("/promo/mac-brisko/news2Pro.xml");
        urls.appsData = onHost("/promo/mac-brisko/authv.xml");
        urls.remoteSettings = onHost("/promo/mac-brisko/settings.dat");
    }
    // Outside the condition because the user may still open this page: for an empty setting host()
    // answers kHost.
    urls.terms = NSURLUTMmarks::URLWithUTMmarksFromString(host() + QStringLiteral("/mac-brisko/privacy_policy"));
}

void PromoSettings::forgetLoadedDataForTesting()
{
    std::lock_guard lock(urlMutex());
    stored() = LoadedURLs {};
}

QString PromoSettings::host()
{
    const QVariant setting = Platform::UserDefaults::standardUserDefaults().objectForKey(kHostKey);
    // A missing setting is an invalid QVariant and leaves here as well.
    if (setting.typeId() != QMetaType::QString)
        return kHost;
    const QUrl url(setting.toString(), QUrl::StrictMode);
    if (!isOrigin(url))
        return kHost;
    return url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded);
}

bool PromoSettings::isHostSetToNothing()
{
    const QVariant setting = Platform::UserDefaults::standardUserDefaults().objectForKey(kHostKey);
    if (setting.typeId() == QMetaType::QString) {
        // The empty text is decided first, and a valid origin next, so the test flag below counts
        // only for a missing or unusable setting.
        if (setting.toString().isEmpty())
            return true;
        if (isOrigin(QUrl(setting.toString(), QUrl::StrictMode)))
            return false;
    }
    return missingHostMeansNothing().load();
}

void PromoSettings::setMissingHostMeansNothingForTesting(bool nothing)
{
    missingHostMeansNothing() = nothing;
}

QString PromoSettings::hostWithoutScheme()
{
    // Without its scheme the address still begins with "//", which mid(2) cuts off: "//oruvex.com"
    // becomes "oruvex.com".
    return QUrl(host()).adjusted(QUrl::RemoveScheme).toString(QUrl::FullyEncoded).mid(2);
}

QUrl PromoSettings::getToolvaneXMLWebURL()
{
    std::lock_guard lock(urlMutex());
    return stored().toolvane;
}

QUrl PromoSettings::getNewsXMLWebURL()
{
    std::lock_guard lock(urlMutex());
    return stored().news;
}

QUrl PromoSettings::getAppsDataXMLWebURL()
{
    std::lock_guard lock(urlMutex());
    return stored().appsData;
}

void PromoSettings::setAppsDataXMLWebURL(const QUrl& url)
{
    std::lock_guard lock(urlMutex());
    stored().appsData = url;
}

QUrl PromoSettings::remoteSettingsURL()
{
    std::lock_guard lock(urlMutex());
    return stored().remoteSettings;
}

QUrl PromoSettings::getSendAnonymousDataTermsURL()
{
    std::lock_guard lock(urlMutex());
    return stored().terms;
}

QUrl PromoSettings::autoSelectionByDmgConfigUrl()
{
    return isHostSetToNothing() ? QUrl() : onHost("/promo/mac-brisko/displayinfo.config");
}
