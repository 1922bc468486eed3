#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QTimer;

namespace Platform {

// The program's own check for a newer version. It reads a small feed on the
// maker's web site over HTTPS, trusts it only when its Ed25519 signature
// (the feed's address with ".sig" appended, base64) verifies against the
// public key it was given, and tells its presenter what it found. It never
// downloads or installs anything: a newer version is offered through its
// download page, which the user opens.
//
// The feed is a JSON object: "version" (the short version, "7.3"), "build"
// (the build number, "130"), "notes" (plain text) and "downloadPage" (an
// https address).
// A QObject only to own its timer and be guarded while a check runs.
class SoftwareUpdater : public QObject {
public:
    struct Feed {
        QString version;
        QString build;
        QString notes;
        QUrl downloadPage;
    };
    enum class Outcome {
        NewerVersion,
        UpToDate,
        // Not fetched, not signed, badly signed or not a feed.
        CantCheck,
        // No feed address is set: nothing was asked.
        NoAddress,
    };
    // byUser: the check was asked for from the menu (an automatic check
    // tells only of a newer version).
    using Presenter = std::function<void(Outcome outcome, const Feed& feed, bool byUser)>;

    // When the last automatic check found an answer (seconds since 1970).
    static inline const QString kLastCheckTimeKey = QStringLiteral("SoftwareUpdate:LastCheckTime");
    static constexpr qint64 kCheckIntervalSeconds = 86'400;
    static constexpr qint64 kMaxFeedBytes = 64 * 1024;

    static SoftwareUpdater& shared();

    void setFeedURL(const QUrl& url) { m_feedURL = url; }
    QUrl feedURL() const { return m_feedURL; }
    // The raw 32-byte key; any other length trusts nothing.
    void setPublicKey(const QByteArray& key) { m_publicKey = key; }
    void setCurrentVersion(const QString& version, const QString& build);
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    // The menu's command: checks at once and always tells the outcome.
    void checkForUpdates();
    bool isChecking() const { return m_checking; }

    // Automatic checks: once a day, the first one as soon as a day has gone
    // by since the last one that found an answer.
    void setAutomaticallyChecksForUpdates(bool on);
    bool automaticallyChecksForUpdates() const { return m_automatic; }
    // Plans the next automatic check from the stored time of the last one.
    void resetUpdateCycle();
    // Seconds until the planned automatic check; none while none is planned.
    std::optional<qint64> secondsUntilNextCheck() const;

    // The feed in the bytes, read as they are (whoever signed them): none
    // unless every member is there with its type, the versions are numbers
    // and the page an https address.
    static std::optional<Feed> parseFeed(const QByteArray& bytes);
    // The feed in the bytes when the signature (base64 text) is the key's
    // signature of exactly those bytes and they hold a whole feed.
    static std::optional<Feed> verifiedFeed(
        const QByteArray& feed, const QByteArray& signatureText, const QByteArray& publicKey);
    // Whether the feed names a later version than the one given: the short
    // versions compared number by number, then the builds.
    static bool isNewer(const Feed& feed, const QString& version, const QString& build);
    // Negative, 0 or positive as "7.2" is before, equal to or after "7.10".
    static int compareVersions(const QString& first, const QString& second);

private:
    SoftwareUpdater();
    void check(bool byUser);
    void finish(std::optional<Feed> feed, Outcome failure = Outcome::CantCheck);
    void scheduleIn(qint64 seconds);

    QUrl m_feedURL;
    QByteArray m_publicKey;
    QString m_version;
    QString m_build;
    Presenter m_presenter;
    bool m_checking = false;
    // Whether the check under way was asked for by the user.
    bool m_toldByUser = false;
    bool m_automatic = false;
    QTimer* m_timer;
};

} // namespace Platform
