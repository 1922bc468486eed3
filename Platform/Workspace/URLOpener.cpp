#include "Platform/Workspace/URLOpener.h"

#include "Platform/Foundation/Bundle.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <mutex>

namespace Platform {

namespace {

std::mutex g_mutex;

std::shared_ptr<URLOpener>& sharedSlot()
{
    static std::shared_ptr<URLOpener> opener = std::make_shared<URLOpener>();
    return opener;
}

} // namespace

std::shared_ptr<URLOpener> URLOpener::shared()
{
    std::lock_guard lock(g_mutex);
    return sharedSlot();
}

void URLOpener::setShared(std::shared_ptr<URLOpener> opener)
{
    std::lock_guard lock(g_mutex);
    sharedSlot() = opener ? std::move(opener) : std::make_shared<URLOpener>();
}

bool URLOpener::openURL(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // The desktop services need a GUI application; without one (the helper,
    // a command-line run) the desktop's opener program is asked directly.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(url);
    return QProcess::startDetached(QStringLiteral("xdg-open"), { url.toString(QUrl::FullyEncoded) });
}

bool URLOpener::launchApplication(const QString& bundlePath)
{
    const auto bundle = Bundle::bundleWithPath(bundlePath);
    if (!bundle)
        return false;
    const QString executable = bundle->executablePath();
    if (executable.isEmpty())
        return false;
    return QProcess::startDetached(executable, {});
}

bool URLOpener::activateFileViewerSelectingURLs(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    const QFileInfo item(urls.first().toLocalFile());
    return openURL(QUrl::fromLocalFile(item.absolutePath()));
}

} // namespace Platform
