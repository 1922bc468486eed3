/*
 * Keeps a downloaded HTML page up to date, with a file from the application bundle as fallback. A
 * check fetches a small descriptor; if that names a newer version, a worker downloads the archive,
 * unpacks it into a new version folder and records it in the user defaults. The main queue then
 * reads those defaults back into the members and announces the change. m_unfinishedFetches spans
 * both stages: only at zero is the end of the first round announced and the next check scheduled.
 */
#include "Network/HTMLDownloader.h"

#include "Core/PathsGenerator.h"
#include "Network/PageBundleArchive.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/UI/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

constexpr int kMinimalRefreshRate = 3600;
constexpr int kScheduleMargin = 5;

bool exists(const QString& path)
{
    // lstat does not follow links, so a dangling link also counts as a name in use.
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void removeFolder(const QString& path)
{
    QDir(path).removeRecursively();
}

// Only a version folder of this downloader is ever removed: one that lies
// directly in its parent folder and carries its prefix, whatever path the
// stored state names.
bool isOwnVersionFolder(const HTMLDownloaderInitData& data, const QString& path)
{
    // Both folders are cleaned before comparison, so a trailing "/" in the configured parent makes
    // no difference.
    const QFileInfo info(path);
    return info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(data.parentFolderPath)
        && info.fileName().startsWith(data.html_folder_prefix) && !QFileInfo(path).isSymLink();
}

Platform::URLRequest requestFor(const QUrl& url, qint64 maxBytes, double timeout)
{
    Platform::URLRequest request;
    request.url = url;
    request.maxResponseBytes = maxBytes;
    request.timeoutSeconds = timeout;
    return request;
}

} // namespace

std::shared_ptr<HTMLDownloader> HTMLDownloader::initUsingData(const HTMLDownloaderInitData& data)
{
    std::shared_ptr<HTMLDownloader> downloader(new HTMLDownloader(data));
    if (downloader->m_valid) {
        // These calls wait until the shared pointer exists, because updateHTML uses
        // shared_from_this, which does not work inside the constructor. The null argument loads
        // the stored state without announcing a change.
        downloader->updateCachedInfoUsingServerData(nullptr);
        downloader->checkUpdate();
    }
    return downloader;
}

HTMLDownloader::HTMLDownloader(const HTMLDownloaderInitData& data)
    : m_data(data)
    , m_defaults(data)
    , m_valid(data.isDataPrepareForWork())
    , m_embeddedPageOnly(!m_valid && data.xml_url.isEmpty() && data.isDataPrepareForWorkWithoutWebSite())
{
}

HTMLDownloader::~HTMLDownloader()
{
    if (m_scheduledCheck)
        m_scheduledCheck->invalidate();
}

QUrl HTMLDownloader::getHtmlURL() const
{
    if (!m_valid && !m_embeddedPageOnly)
        return {};
    if (!m_htmlFilePath.isEmpty()) {
        // The file is tested on each call, since it may have been deleted after its path was
        // stored; the embedded page then takes over.
        const QFileInfo stored(m_htmlFilePath);
        if (stored.isFile() && stored.isReadable())
            return QUrl::fromLocalFile(m_htmlFilePath);
    }
    if (m_data.embedded_file_name.isEmpty())
        return {};
    const auto bundle = Platform::Bundle::mainBundle();
    if (!bundle)
        return {};
    const QFileInfo name(m_data.embedded_file_name);
    // The name is split at its last dot: "start.page.html" gives "start.page" and "html".
    const QString path = bundle->pathForResource(name.completeBaseName(), name.suffix());
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

QSize HTMLDownloader::pageSizeOf(const HTMLDownloader& downloader)
{
    const QSize size = downloader.getWindowSize();
    // Both sides must be positive, so a stored 600 x 0 is dropped as a whole and not mixed with
    // the embedded size.
    if (size.width() > 0 && size.height() > 0)
        return size;
    return { downloader.m_data.embedded_width, downloader.m_data.embedded_height };
}

void HTMLDownloader::updateCachedInfoUsingServerData(const HTMLDownloaderServerData* server)
{
    m_version = m_defaults.currentVersion();
    m_htmlFilePath = m_defaults.filePath();
    m_width = m_defaults.windowWidth();
    m_height = m_defaults.windowHeight();
    m_customData = HTMLDownloaderServerData::parseCustomData(m_defaults.customData());
    if (m_customData) {
        const auto rate = m_customData->constFind(QStringLiteral("refresh-rate"));
        if (rate != m_customData->constEnd()) {
            bool ok = false;
            const int seconds = rate->toInt(&ok);
            // A shorter rate is ignored and the previous period stays: 1800 changes nothing, 7200
            // is taken.
            if (ok && seconds >= kMinimalRefreshRate)
                m_data.seconds_between_update = seconds;
        }
    }
    // The server data serves only as a sign that a new page was recorded; the values themselves
    // come from the defaults above.
    if (server && !m_data.htmlChangedNotificationName.isEmpty())
        postOnMainQueue(m_data.htmlChangedNotificationName);
}

void HTMLDownloader::checkUpdate()
{
    if (!m_valid)
        return;
    const bool due = m_defaults.nextCheckDate(m_data.seconds_between_update) <= QDateTime::currentDateTimeUtc();
    // With no page to show, neither stored nor embedded, the fetch does not wait for the due date.
    if (due || getHtmlURL().isEmpty()) {
        // Whatever the fetch gives, the next attempt waits a full period.
        m_defaults.setLastUpdateDate(QDateTime::currentDateTimeUtc());
        updateHTML();
    }
    // If a fetch was just started, the counter is above zero and this does nothing; the fetch's
    // completion calls it again.
    notifyThatUpdateFinishedIfZeroTaskForComplete();
}

void HTMLDownloader::updateHTML()
{
    ++m_unfinishedFetches;
    const auto self = shared_from_this();
    // The worker parses with this copy and leaves the members to the main-queue block below.
    const HTMLDownloaderInitData data = m_data;
    Platform::URLSession::dataTask(requestFor(m_data.xml_url, kMaxDescriptorBytes, kDescriptorTimeoutSeconds),
        Platform::DispatchQueue::global(), [self, data](Platform::URLResponse response) {
            std::optional<HTMLDownloaderServerData> server;
            if (response.isSuccess())
                server = HTMLDownloaderServerData::parseLoadedData(response.body, data);
            Platform::dispatchAsyncMain([self, server] {
                // The descriptor's count is released before the archive stage may add its own, so
                // the final call sees zero only if no download follows.
                --self->m_unfinishedFetches;
                if (server)
                    self->updateIfNeededDownloadedHTMLByServerData(*server);
                self->notifyThatUpdateFinishedIfZeroTaskForComplete();
            });
        });
}

void HTMLDownloader::updateIfNeededDownloadedHTMLByServerData(const HTMLDownloaderServerData& server)
{
    // An equal or older version is skipped as long as some page can be shown; with none, even the
    // same version is downloaded again.
    if (m_defaults.storedVersion() >= server.version && !getHtmlURL().isEmpty())
        return;
    ++m_unfinishedFetches;
    const auto self = shared_from_this();
    const HTMLDownloaderInitData data = m_data;
    Platform::DispatchQueue::global()->async([self, data, server] {
        const bool recorded = downloadAndSaveNewHTMLWithServerData(data, server);
        Platform::dispatchAsyncMain([self, server, recorded] {
            // The members are refreshed before the counter drops, so the next check is scheduled
            // with a refresh rate that came with the new page.
            if (recorded)
                self->updateCachedInfoUsingServerData(&server);
            --self->m_unfinishedFetches;
            self->notifyThatUpdateFinishedIfZeroTaskForComplete();
        });
    });
}

bool HTMLDownloader::downloadAndSaveNewHTMLWithServerData(
    const HTMLDownloaderInitData& data, const HTMLDownloaderServerData& server)
{
    if (data.parentFolderPath.isEmpty())
        return false;
    const QString folder = versionFolderPath(data.parentFolderPath, data.html_folder_prefix, server.version);
    // mkdir fails if the folder has appeared since the name was chosen, so the code below, which
    // deletes the folder on failure, works only on one it created.
    if (!QDir().mkpath(data.parentFolderPath) || !QDir().mkdir(folder))
        return false;
    const Platform::URLResponse archive = Platform::URLSession::loadSynchronously(
        requestFor(server.contentUrl, kMaxArchiveBytes, kArchiveTimeoutSeconds));
    if (!archive.isSuccess() || archive.body.isEmpty()) {
        removeFolder(folder);
        return false;
    }
    const QString archiveName = QStringLiteral("tmp_download_v%1").arg(server.version);
    const QString archivePath = PathsGenerator::joinPath(folder, archiveName);
    QSaveFile file(archivePath);
    // QSaveFile puts the file in place only on commit, so the unpacker never meets a half-written
    // archive.
    if (!file.open(QIODevice::WriteOnly) || file.write(archive.body) != archive.body.size() || !file.commit()) {
        removeFolder(folder);
        return false;
    }
    // On failure the folder goes and the defaults are untouched, so the page recorded earlier
    // remains in use.
    if (!PageBundleArchive::unpackArchive(archivePath, folder, archiveName)) {
        removeFolder(folder);
        return false;
    }
    HTMLDownloaderUserDefaults defaults(data);
    const QString previous
        = defaults.saveNewHTMLFolder(folder, server.version, server.width, server.height, server.customData);
    // The old folder is removed only after the new one is recorded, so the defaults do not point
    // at a deleted page if the work stops in between.
    if (!previous.isEmpty() && previous != folder && isOwnVersionFolder(data, previous))
        removeFolder(previous);
    QFile::remove(archivePath);
    return true;
}

void HTMLDownloader::notifyThatUpdateFinishedIfZeroTaskForComplete()
{
    if (m_unfinishedFetches != 0)
        return;
    if (!m_data.endOfInitNotificationName.isEmpty()) {
        // The name is cleared after posting, so this notification goes out once per object,
        // whatever later checks do.
        postOnMainQueue(m_data.endOfInitNotificationName);
        m_data.endOfInitNotificationName.clear();
    }
    // A period under an hour gets no timer at all; 86400 seconds gives one after 86405.
    if (m_data.seconds_between_update < kMinimalRefreshRate)
        return;
    // Replacing the earlier timer keeps at most one check pending.
    if (m_scheduledCheck)
        m_scheduledCheck->invalidate();
    // The object holds the timer, so a strong reference here would keep a dropped downloader alive
    // until the timer fired. Running fetches do hold one and finish their work.
    const std::weak_ptr<HTMLDownloader> weak = weak_from_this();
    m_scheduledCheck = Platform::Clock::shared()->after(m_data.seconds_between_update + kScheduleMargin, [weak] {
        if (const auto self = weak.lock())
            self->checkUpdate();
    });
}

void HTMLDownloader::postOnMainQueue(const QString& name) const
{
    // The name is copied into the block, which runs after the caller may have cleared its own.
    Platform::dispatchAsyncMain([name] { Platform::NotificationCenter::defaultCenter().post(name); });
}

QString HTMLDownloader::versionFolderPath(const QString& parentFolder, const QString& prefix, int version)
{
    const QString base = PathsGenerator::joinPath(parentFolder, prefix + QString::number(version));
    if (!exists(base))
        return base;
    // With prefix "p" and version 7, the names tried are "p7", "p7_1", "p7_2" and so on, so a
    // folder still in use is not overwritten.
    for (int suffix = 1;; ++suffix) {
        const QString candidate = base + QStringLiteral("_%1").arg(suffix);
        if (!exists(candidate))
            return candidate;
    }
}
