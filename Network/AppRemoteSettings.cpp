/*
 * Answers switches from a remote JSON document, keeping a copy in the user defaults to spare the
 * network. A request hops to the serial queue, where the first one loads the settings and later
 * ones read the same map in memory. Loading tries a fresh cached copy, then a download that is
 * parsed, stamped and saved, then the stale copy, and last an empty map whose lookups give the
 * defaults. The map is touched only on that queue, so it needs no lock, and the blocking download
 * delays only work queued there.
 */
#include "Network/AppRemoteSettings.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

namespace {

// The reference date of a missing "__update-date": 1 January 2001, 00:00 UTC.
QDateTime referenceDate()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

// The user defaults keep the copy as a property list, which holds neither a
// JSON null nor a text (or key) with a NUL character: such members are left
// out, so that the rest of the document can still be kept. `tooDeep` is set
// for a container at the depth bound or below it.
QVariant keepable(const QVariant& value, int depth, bool& tooDeep)
{
    const bool container = value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList;
    // The document is depth 0, so containers at depths 0 to 31 pass, and one at depth 32 makes
    // parseDocument reject the whole document.
    if (container && depth >= AppRemoteSettings::kMaxDocumentDepth) {
        tooDeep = true;
        return QVariant();
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap kept;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd() && !tooDeep; ++it) {
            const QVariant member = keepable(it.value(), depth + 1, tooDeep);
            if (member.isValid() && !it.key().contains(QChar(0)))
                kept.insert(it.key(), member);
        }
        return kept;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList kept;
        for (const QVariant& item : value.toList()) {
            const QVariant member = keepable(item, depth + 1, tooDeep);
            if (tooDeep)
                break;
            // A dropped item closes the gap, so later items move up: [1, null, 2] is kept as [1,
            // 2].
            if (member.isValid())
                kept.append(member);
        }
        return kept;
    }
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))))
        return QVariant();
    return value;
}

} // namespace

std::shared_ptr<AppRemoteSettings> AppRemoteSettings::initWithUrl(const QUrl& url)
{
    return std::shared_ptr<AppRemoteSettings>(new AppRemoteSettings(url));
}

AppRemoteSettings::AppRemoteSettings(const QUrl& url)
    : m_url(url)
    , m_queue(Platform::DispatchQueue::createSerial(kQueueLabel))
{
}

QString AppRemoteSettings::keyText(AppRemoteSettingsKey key)
{
    switch (key) {
    case gaInstalled:
        return QStringLiteral("ga-installed");
    case gaRemoved:
        return QStringLiteral("ga-removed");
    case updateDate:
        return QStringLiteral("__update-date");
    }
    return QString();
}

bool AppRemoteSettings::isSwitchOn(const QVariant& value)
{
    return Platform::PropertyList::isNumber(value) && value.toDouble() != 0;
}

void AppRemoteSettings::requestValueForKey(AppRemoteSettingsKey key, Completion completion)
{
    // The block holds a strong reference, so the object outlives a caller that drops it before the
    // answer. shared_from_this needs shared ownership, which initWithUrl provides.
    const auto self = shared_from_this();
    m_queue->async([self, key, completion = std::move(completion)] {
        // An empty result also fills the optional, so a failed load is not tried again by this
        // object.
        if (!self->m_remoteSettings)
            self->m_remoteSettings = self->loadSettings();
        if (completion)
            completion(valueForKey(*self->m_remoteSettings, key));
    });
}

QVariant AppRemoteSettings::valueForKey(const QVariantMap& settings, AppRemoteSettingsKey key)
{
    const QVariant value = settings.value(keyText(key));
    // A date of any other type, such as a text, counts as missing.
    if (key == updateDate)
        return value.typeId() == QMetaType::QDateTime ? value : QVariant(referenceDate());
    return value.isValid() ? value : QVariant(false);
}

QVariantMap AppRemoteSettings::loadSettings() const
{
    const QVariant stored = Platform::UserDefaults::standardUserDefaults().objectForKey(userDefaultsSaveDataKey);
    std::optional<QVariantMap> cached;
    if (stored.typeId() == QMetaType::QVariantMap)
        cached = stored.toMap();
    if (cached) {
        const QVariant date = cached->value(keyText(updateDate));
        if (date.typeId() == QMetaType::QDateTime && date.toDateTime().isValid()) {
            // The absolute value matters when the clock was set back: a stamp two days ahead gives
            // -172800 seconds, which is not below 86400 in size, so the copy is loaded anew
            // instead of staying valid until that date.
            const qint64 age = date.toDateTime().secsTo(QDateTime::currentDateTimeUtc());
            if (std::abs(age) < kCacheSeconds)
                return *cached;
        }
    }
    // Only a successful fetch is stamped and saved. A stale copy used after a failure keeps its
    // old date, so the next run tries the network again.
    if (std::optional<QVariantMap> fetched = fetchSettings()) {
        stampAndSaveSettings(*fetched);
        return *fetched;
    }
    // Offline or a bad document: the old copy, else every switch off.
    return cached.value_or(QVariantMap());
}

std::optional<QVariantMap> AppRemoteSettings::fetchSettings() const
{
    Platform::URLRequest request;
    request.url = m_url;
    request.maxResponseBytes = kMaxDocumentBytes;
    const Platform::URLResponse response = Platform::URLSession::loadSynchronously(request);
    if (!response.isSuccess())
        return std::nullopt;
    return parseDocument(response.body);
}

std::optional<QVariantMap> AppRemoteSettings::parseDocument(const QByteArray& data)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A valid JSON array is refused too, since the lookups need named members.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    bool tooDeep = false;
    const QVariant kept = keepable(document.object().toVariantMap(), 0, tooDeep);
    if (tooDeep)
        return std::nullopt;
    return kept.toMap();
}

void AppRemoteSettings::stamp(QVariantMap& settings)
{
    settings.insert(keyText(updateDate), QDateTime::currentDateTimeUtc());
}

void AppRemoteSettings::stampAndSaveSettings(QVariantMap& settings)
{
    // Stamping precedes saving so that the stored copy carries its fetch time; it also overwrites
    // an "__update-date" sent by the document itself.
    stamp(settings);
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    defaults.setObject(userDefaultsSaveDataKey, settings);
    defaults.synchronize();
}
