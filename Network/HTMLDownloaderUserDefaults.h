#pragma once

#include "Network/HTMLDownloaderInitData.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The stored state of one page downloader, under the keys of its
// configuration in the standard user defaults; each group of writes is
// synchronised. Safe from any thread.
class HTMLDownloaderUserDefaults {
public:
    explicit HTMLDownloaderUserDefaults(HTMLDownloaderInitData data)
        : m_data(std::move(data))
    {
    }

    // None when no date is stored.
    std::optional<QDateTime> lastUpdateDate() const;
    void setLastUpdateDate(const QDateTime& date);
    // The last check date plus the period; 1 January 1970 without a date.
    QDateTime nextCheckDate(int secondsBetweenUpdate) const;

    // The stored version, or the embedded one when none is stored.
    int storedVersion() const;
    // The larger of the stored and the embedded version.
    int currentVersion() const;
    bool isEmbeddedCurrent() const { return currentVersion() == m_data.embedded_version; }

    // Null while the embedded page is current.
    QString folderPath() const;
    QString filePath() const;
    // The embedded size while the embedded page is current; otherwise the
    // integer part of each stored number (the embedded value when missing).
    int windowWidth() const;
    int windowHeight() const;
    // The stored text when a custom-data key is configured, else the
    // embedded custom data; the embedded custom data while it is current.
    QString customData() const;

    // Records a new bundle and answers the folder recorded before (null
    // when there was none, or the embedded page was current).
    QString saveNewHTMLFolder(const QString& folder, int version, int width, int height, const QString& customData);

private:
    int storedSide(const QString& key, int embedded) const;

    HTMLDownloaderInitData m_data;
};
