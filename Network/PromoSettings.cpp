#include "Network/PromoSettings.h"

#include <mutex>

namespace {

// Read from the updater's chain while the promotion manager may set it.
std::mutex& urlMutex()
{
    static std::mutex mutex;
    return mutex;
}

QUrl& storedUrl()
{
    static QUrl url;
    return url;
}

} // namespace

QUrl PromoSettings::getAppsDataXMLWebURL()
{
    std::lock_guard lock(urlMutex());
    return storedUrl();
}

void PromoSettings::setAppsDataXMLWebURL(const QUrl& url)
{
    std::lock_guard lock(urlMutex());
    storedUrl() = url;
}
