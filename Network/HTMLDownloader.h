#pragma once

#include "Network/HTMLDownloaderInitData.h"
#include "Network/HTMLDownloaderServerData.h"
#include "Network/HTMLDownloaderUserDefaults.h"

#include <QSize>
#include <QUrl>

#include <memory>
#include <optional>

namespace Platform {
class Timer;
}

// Keeps one page bundle of the maker's web site up to date on disk: checks
// its descriptor at creation and then every period plus 5 s, downloads a
// newer bundle (or any bundle while no page can be shown), unpacks it into a
// version folder of its own, records it, removes the previous folder and
// announces the new page. Until a bundle is stored, the page embedded in the
// application's resources is shown.
//
// State, counters and notifications belong to the main thread; the network
// reads, the parsing, the writing and unpacking run off it and hand their
// results back to the main queue.
class HTMLDownloader : public std::enable_shared_from_this<HTMLDownloader> {
public:
    using CustomData = HTMLDownloaderServerData::CustomData;

    // Largest descriptor and archive read.
    static constexpr qint64 kMaxDescriptorBytes = 64 * 1024;
    static constexpr qint64 kMaxArchiveBytes = 32LL * 1024 * 1024;
    // Longest time for each read.
    static constexpr double kDescriptorTimeoutSeconds = 60;
    static constexpr double kArchiveTimeoutSeconds = 300;

    // With a valid configuration, loads the stored state (announcing
    // nothing) and runs the first check at once; with another one it does
    // nothing and answers no page, version 0, size 0 x 0 and no custom data.
    static std::shared_ptr<HTMLDownloader> initUsingData(const HTMLDownloaderInitData& data);
    ~HTMLDownloader();

    // The stored page when its file can be read, else the embedded page;
    // empty when neither exists.
    QUrl getHtmlURL() const;
    int getVersion() const { return m_version; }
    QSize getWindowSize() const { return { m_width, m_height }; }
    const std::optional<CustomData>& getCustomData() const { return m_customData; }

    // Starts a descriptor fetch when a check is due or no page can be shown.
    void checkUpdate();

    // The period in use ("refresh-rate" may have replaced the configured one).
    int secondsBetweenUpdate() const { return m_data.seconds_between_update; }
    int unfinishedFetchCount() const { return m_unfinishedFetches; }
    const HTMLDownloaderInitData& initData() const { return m_data; }
    // The size a window gives the page: the downloader's, or the embedded
    // page's while it answers none (a configuration without the web site's
    // address), so that the window that shows the fallback text is not
    // left without a size.
    static QSize pageSizeOf(const HTMLDownloader& downloader);

    // The folder for a version: "<prefix><version>" in the parent folder, or
    // that path followed by "_1", "_2", … when something of that name exists.
    static QString versionFolderPath(const QString& parentFolder, const QString& prefix, int version);

private:
    explicit HTMLDownloader(const HTMLDownloaderInitData& data);

    void updateCachedInfoUsingServerData(const HTMLDownloaderServerData* server);
    void updateHTML();
    void updateIfNeededDownloadedHTMLByServerData(const HTMLDownloaderServerData& server);
    // Off the main thread: fetches, writes, unpacks and records the bundle;
    // answers whether it was recorded.
    static bool downloadAndSaveNewHTMLWithServerData(
        const HTMLDownloaderInitData& data, const HTMLDownloaderServerData& server);
    void notifyThatUpdateFinishedIfZeroTaskForComplete();
    void postOnMainQueue(const QString& name) const;

    HTMLDownloaderInitData m_data;
    HTMLDownloaderUserDefaults m_defaults;
    bool m_valid = false;
    // No web site to ask, and otherwise a valid configuration: only the
    // embedded page is answered.
    bool m_embeddedPageOnly = false;

    int m_version = 0;
    QString m_htmlFilePath;
    int m_width = 0;
    int m_height = 0;
    std::optional<CustomData> m_customData;
    int m_unfinishedFetches = 0;
    std::shared_ptr<Platform::Timer> m_scheduledCheck;
};
