#include "Network/PromoSettings.h"

#include "Network/NSURLUTMmarks.h"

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
    return QUrl(PromoSettings::kHost + QLatin1String(path));
}

} // namespace

void PromoSettings::LoadMondrakeData()
{
    std::lock_guard lock(urlMutex());
    LoadedURLs& urls = stored();
    if (urls.loaded)
        return;
    urls.loaded = true;
    urls.toolvane = onHost("/promo/mac-brisko/toolsPro.xml");
    urls.news = onHost("/promo/mac-brisko/news2Pro.xml");
    urls.appsData = QUrl(kAppsDataXMLWebURL);
    urls.remoteSettings = onHost("/promo/mac-brisko/settings.dat");
    urls.terms = NSURLUTMmarks::URLWithUTMmarksFromString(kHost + QStringLiteral("/mac-brisko/privacy_policy"));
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
    return onHost("/promo/mac-brisko/displayinfo.config");
}
