#include "Platform/Workspace/URLOpener.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/SessionBus.h"
#include "Platform/Spotlight/LastUsedDate.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QCoreApplication>
#include <QDateTime>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

namespace Platform {

namespace {

std::mutex g_mutex;

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");

Q_LOGGING_CATEGORY(lcOpener, "brisko.url-opener", QtWarningMsg)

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
    // The desktop's opener program, as Qt's desktop services would ask it,
    // with what it says kept off the user's terminal; where there is none
    // (a bare sandbox, Qt's offscreen platform) nothing is tried, since the
    // attempt would only print a warning there.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        qCInfo(lcOpener) << "No program opens" << url.toString(QUrl::FullyEncoded);
        return false;
    }
    QProcess process;
    process.setProgram(opener);
    process.setArguments({ url.toString(QUrl::FullyEncoded) });
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool URLOpener::launchApplication(const QString& bundlePath)
{
    return startApplication(bundlePath, {});
}

bool URLOpener::openFileWithApplication(const QString& file, const QString& bundlePath)
{
    return !file.isEmpty() && startApplication(bundlePath, { file });
}

bool URLOpener::startApplication(const QString& bundlePath, const QStringList& arguments)
{
    const auto bundle = Bundle::bundleWithPath(bundlePath);
    if (!bundle)
        return false;
    const QString executable = bundle->executablePath();
    if (executable.isEmpty())
        return false;
    if (!QProcess::startDetached(executable, arguments))
        return false;
    LastUsedDate::record(bundlePath, QDateTime::currentDateTimeUtc());
    return true;
}

bool URLOpener::activateFileViewerSelectingURLs(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    QStringList items;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            items << QUrl::fromLocalFile(url.toLocalFile()).toString(QUrl::FullyEncoded);
    }
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(urls.first().toLocalFile()).absolutePath());
    // A file manager that refuses leaves the folder to the opener in use.
    if (callFileManager(QStringLiteral("ShowItems"), items, [folder] { URLOpener::shared()->openURL(folder); }))
        return true;
    return openURL(folder);
}

bool URLOpener::openFolderInFileViewer(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QUrl url = QUrl::fromLocalFile(folder);
    if (callFileManager(QStringLiteral("ShowFolders"), { url.toString(QUrl::FullyEncoded) },
            [url] { URLOpener::shared()->openURL(url); }))
        return true;
    return openURL(url);
}

// The desktop's file manager shows the items (selected in their folder, or
// the folders opened) where the session offers one; the call does not wait
// for its answer.
bool URLOpener::callFileManager(const QString& method, const QStringList& items, std::function<void()> onRefusal)
{
    const auto bus = SessionBus::connection();
    if (!bus || !bus->interface() || !bus->interface()->isServiceRegistered(kFileManagerService).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kFileManagerService, QStringLiteral("/org/freedesktop/FileManager1"), kFileManagerService, method);
    call << items << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [watcher, onRefusal = std::move(onRefusal)](QDBusPendingCallWatcher*) {
            if (watcher->isError() && onRefusal)
                onRefusal();
            watcher->deleteLater();
        });
    return true;
}

} // namespace Platform
