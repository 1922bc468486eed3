#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class DispatchQueue;
}

enum AppRemoteSettingsKey : int {
    gaInstalled = 0,
    gaRemoved = 1,
    updateDate = 2,
};

// The switches with which the maker turns each statistics report on or off:
// a small JSON document on the maker's web site, kept in the user defaults
// for a day and loaded at most once per run, answered on a serial queue of
// its own.
class AppRemoteSettings : public std::enable_shared_from_this<AppRemoteSettings> {
public:
    using Completion = std::function<void(const QVariant& value)>;

    static inline const QString kQueueLabel = QStringLiteral("app-remote-settings");
    static inline const QString userDefaultsSaveDataKey = QStringLiteral("r:settings");
    // A cached copy younger than this (in either direction) is used as it is.
    static constexpr qint64 kCacheSeconds = 86400;
    static constexpr qint64 kMaxDocumentBytes = 64 * 1024;
    // Arrays and objects within one another, the document itself counted:
    // the switches are a flat object, and the settings that keep the copy
    // have a bound of their own that a document must never reach.
    static constexpr int kMaxDocumentDepth = 32;

    // Fetches nothing yet.
    static std::shared_ptr<AppRemoteSettings> initWithUrl(const QUrl& url);

    // Returns at once; the completion runs later on queue() with the
    // document's value for the key, false for a missing switch, or for
    // "__update-date" the fetch date (1 January 2001 when missing).
    void requestValueForKey(AppRemoteSettingsKey key, Completion completion);

    const QUrl& url() const { return m_url; }
    const std::shared_ptr<Platform::DispatchQueue>& queue() const { return m_queue; }

    // "ga-installed", "ga-removed", "__update-date".
    static QString keyText(AppRemoteSettingsKey key);
    // The document's members when it is a JSON object nested at most
    // kMaxDocumentDepth deep, without the nulls and the texts holding a NUL
    // character that a property list cannot keep; none otherwise.
    static std::optional<QVariantMap> parseDocument(const QByteArray& data);
    // The value a request answers for the key, defaults applied.
    static QVariant valueForKey(const QVariantMap& settings, AppRemoteSettingsKey key);
    // Sets "__update-date" to now.
    static void stamp(QVariantMap& settings);
    // On: a JSON true or a non-zero number; anything else (a text, even
    // "true") is off.
    static bool isSwitchOn(const QVariant& value);

private:
    explicit AppRemoteSettings(const QUrl& url);

    // On the queue.
    QVariantMap loadSettings() const;
    std::optional<QVariantMap> fetchSettings() const;
    static void stampAndSaveSettings(QVariantMap& settings);

    QUrl m_url;
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    // Only touched on the queue.
    std::optional<QVariantMap> m_remoteSettings;
};
