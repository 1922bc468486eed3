/*
 * Fetches a version feed and then its signature, and turns the result into one outcome for the
 * presenter. The timer and the menu command both enter through check(), and a started check ends
 * in finish(), which clears the running state, stores the time of a real answer, plans the next
 * automatic check and calls the presenter. The address, key and version are read while a check
 * runs, so they have to be set before the first one. Both replies are asked for on the main queue,
 * and the members are used without a lock.
 */
#include "Platform/Updates/SoftwareUpdater.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Ed25519Signature.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace Platform {

namespace {

// A number of the version or build; anything else makes no version.
bool isVersionText(const QString& text)
{
    // One to six groups of one to nine digits: "7.3" passes, "7.3b" and an empty text do not. The
    // limit of nine digits keeps each number well within the range compareVersions() converts to.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$"));
    return pattern.match(text).hasMatch();
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

SoftwareUpdater& SoftwareUpdater::shared()
{
    // Lives for the whole run; main thread only.
    static SoftwareUpdater* updater = new SoftwareUpdater;
    return *updater;
}

SoftwareUpdater::SoftwareUpdater()
    : m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { check(false); });
}

void SoftwareUpdater::setCurrentVersion(const QString& version, const QString& build)
{
    m_version = version;
    m_build = build;
}

void SoftwareUpdater::checkForUpdates()
{
    check(true);
}

// Switching on plans nothing by itself: resetUpdateCycle() or the end of the next check starts the
// timer. Switching off drops the planned check, while one already under way still finishes and
// then plans no other.
void SoftwareUpdater::setAutomaticallyChecksForUpdates(bool on)
{
    m_automatic = on;
    if (!on)
        m_timer->stop();
}

void SoftwareUpdater::resetUpdateCycle()
{
    m_timer->stop();
    if (!m_automatic)
        return;
    const QVariant stored = UserDefaults::standardUserDefaults().objectForKey(kLastCheckTimeKey);
    bool valid = false;
    // A missing value converts to 0, so the flag and not the number tells whether a time was
    // stored. With the last answer 72,000 seconds ago, the next check comes in 86,400 - 72,000 =
    // 14,400 seconds.
    const qint64 last = stored.toLongLong(&valid);
    const qint64 since = now() - last;
    // No answer yet, or a time in the future (a clock set back): check now.
    if (!valid || since < 0 || since >= kCheckIntervalSeconds)
        scheduleIn(0);
    else
        scheduleIn(kCheckIntervalSeconds - since);
}

std::optional<qint64> SoftwareUpdater::secondsUntilNextCheck() const
{
    if (!m_timer->isActive())
        return std::nullopt;
    // Rounded down to whole seconds: 1,999 ms left gives 1.
    return m_timer->remainingTime() / 1000;
}

void SoftwareUpdater::scheduleIn(qint64 seconds)
{
    // QTimer counts milliseconds in an int: a day fits.
    m_timer->start(int(std::clamp<qint64>(seconds, 0, kCheckIntervalSeconds) * 1000));
}

void SoftwareUpdater::check(bool byUser)
{
    if (m_checking) {
        // The check under way answers; a user's request is told then.
        m_toldByUser = m_toldByUser || byUser;
        return;
    }
    // Both flags are set before the early exits below, because finish() reads who asked and resets
    // them.
    m_checking = true;
    m_toldByUser = byUser;
    if (m_feedURL.isEmpty()) {
        finish(std::nullopt, Outcome::NoAddress);
        return;
    }
    if (!URLSession::isAcceptableUrl(m_feedURL)) {
        finish(std::nullopt);
        return;
    }
    const QPointer<SoftwareUpdater> self(this);
    URLRequest feedRequest;
    feedRequest.url = m_feedURL;
    feedRequest.maxResponseBytes = kMaxFeedBytes;
    URLSession::dataTask(feedRequest, DispatchQueue::main(), [self](URLResponse feed) {
        if (!self)
            return;
        if (!feed.isSuccess()) {
            self->finish(std::nullopt);
            return;
        }
        URLRequest signatureRequest;
        signatureRequest.url = QUrl(self->m_feedURL.toString(QUrl::FullyEncoded) + QStringLiteral(".sig"));
        signatureRequest.maxResponseBytes = 1024;
        // The signature must match the very bytes received, so the body is carried along in the
        // closure until the second reply is here.
        URLSession::dataTask(signatureRequest, DispatchQueue::main(), [self, bytes = feed.body](URLResponse signature) {
            if (!self)
                return;
            self->finish(signature.isSuccess() ? verifiedFeed(bytes, signature.body, self->m_publicKey) : std::nullopt);
        });
    });
}

void SoftwareUpdater::finish(std::optional<Feed> feed, Outcome failure)
{
    // The flags are cleared before the presenter runs, so that it can start a new check from
    // inside its call.
    m_checking = false;
    const bool byUser = m_toldByUser;
    m_toldByUser = false;
    const Outcome outcome = !feed            ? failure
        : isNewer(*feed, m_version, m_build) ? Outcome::NewerVersion
                                             : Outcome::UpToDate;
    // A check that found no answer changes nothing: the day is counted from
    // the last answer.
    if (feed) {
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject(kLastCheckTimeKey, now());
        defaults.synchronize();
    }
    // Planned after a failure too, so a lost connection is tried again a day later and not at
    // once.
    if (m_automatic)
        scheduleIn(kCheckIntervalSeconds);
    // Without a feed the presenter gets an empty Feed, so it has to look at the outcome before
    // using the members.
    if (m_presenter && (byUser || outcome == Outcome::NewerVersion))
        m_presenter(outcome, feed.value_or(Feed {}), byUser);
}

std::optional<SoftwareUpdater::Feed> SoftwareUpdater::parseFeed(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Takes a member only when it is a JSON string: "130" in quotes is accepted as the build, a
    // bare 130 is not, and a missing member gives none as well.
    const auto text = [&](const char* key) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    };
    const auto version = text("version");
    const auto build = text("build");
    const auto notes = text("notes");
    const auto page = text("downloadPage");
    if (!version || !build || !notes || !page || !isVersionText(*version) || !isVersionText(*build))
        return std::nullopt;
    // The page opens in the browser: only an https address on a host.
    const QUrl downloadPage(*page, QUrl::StrictMode);
    if (!URLSession::isAcceptableUrl(downloadPage))
        return std::nullopt;
    return SoftwareUpdater::Feed { *version, *build, *notes, downloadPage };
}

std::optional<SoftwareUpdater::Feed> SoftwareUpdater::verifiedFeed(
    const QByteArray& feed, const QByteArray& signatureText, const QByteArray& publicKey)
{
    // An empty result stands for text that holds no usable signature. Parsing waits until the
    // signature has verified, so unsigned bytes do not reach parseFeed() on this path.
    const QByteArray signature
        = Ed25519Signature::decodeBase64(QString::fromLatin1(signatureText), Ed25519Signature::kSignatureLength);
    if (signature.isEmpty() || !Ed25519Signature::verify(feed, signature, publicKey))
        return std::nullopt;
    return parseFeed(feed);
}

int SoftwareUpdater::compareVersions(const QString& first, const QString& second)
{
    const QStringList a = first.split(QLatin1Char('.'));
    const QStringList b = second.split(QLatin1Char('.'));
    // Numbers are compared, not text: for "7.2" and "7.10" the second round compares 2 with 10 and
    // gives -1. A missing number counts as 0, so "7" equals "7.0".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = i < a.size() ? a[i].toLongLong() : 0;
        const qint64 y = i < b.size() ? b[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool SoftwareUpdater::isNewer(const Feed& feed, const QString& version, const QString& build)
{
    // Without a version of its own the program claims nothing newer.
    if (!isVersionText(version))
        return false;
    const int byVersion = compareVersions(feed.version, version);
    if (byVersion != 0)
        return byVersion > 0;
    // The build decides only between equal versions: 7.3 (130) is newer than 7.3 (129), but 7.2
    // (200) is not.
    return isVersionText(build) && compareVersions(feed.build, build) > 0;
}

} // namespace Platform
