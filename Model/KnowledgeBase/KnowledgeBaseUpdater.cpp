/*
 * Runs a check for a newer knowledge base as a chain of steps: fetch the descriptor, parse and
 * judge it, fetch the copy, store it. Each fetch returns at once and its callback carries on with
 * the next step, holding a shared pointer to the updater, so the object must be owned by a shared
 * pointer before a check starts. The completion and the source travel along the chain as
 * arguments; the listener is the only member, so checks that overlap do not mix their state.
 */
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

#include "Model/KnowledgeBase/KnowledgeBaseDownload.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Network/PromoSettings.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <QDomDocument>
#include <QDomElement>
#include <QtDebug>

#include <QLoggingCategory>

#include <limits>

namespace {

// Its lines are for the program's log, not the user's terminal.
Q_LOGGING_CATEGORY(lcUpdates, "brisko.knowledge-base-updates", QtWarningMsg)

} // namespace

KnowledgeBaseUpdater::KnowledgeBaseUpdater(std::weak_ptr<KnowledgeBaseUpdaterListener> listener)
    : m_listener(std::move(listener))
{
}

std::shared_ptr<KnowledgeBaseUpdater> KnowledgeBaseUpdater::initWithListener(
    const std::weak_ptr<KnowledgeBaseUpdaterListener>& listener)
{
    // The constructor is private, so std::make_shared cannot be used. The check starts only after
    // the shared pointer exists, because shared_from_this() would throw inside the constructor.
    std::shared_ptr<KnowledgeBaseUpdater> updater(new KnowledgeBaseUpdater(listener));
    updater->checkForUpdates();
    return updater;
}

QString KnowledgeBaseUpdater::versionDescription()
{
    // A downloaded copy counts when it is the one that would be read.
    const bool downloaded = NSUserDefaultsKnowledgeBase::getKnowledgeBasePathDownloaded(true)
        != NSUserDefaultsKnowledgeBase::getKnowledgeBasePathDownloaded(false);
    return QStringLiteral("%1 [%2]")
        .arg(NSUserDefaultsKnowledgeBase::getKnowledgeBaseVersion())
        .arg(downloaded ? QStringLiteral("downloaded") : QStringLiteral("embedded"));
}

int KnowledgeBaseUpdater::integerValueOfText(const QString& text)
{
    return KBXMLCommon::integerValue(text);
}

void KnowledgeBaseUpdater::complete(const Completion& completion, int value)
{
    if (completion)
        completion(value);
}

bool KnowledgeBaseUpdater::isSameOrigin(const QUrl& url, const QUrl& descriptorUrl)
{
    return url.scheme() == descriptorUrl.scheme() && url.host().compare(descriptorUrl.host(), Qt::CaseInsensitive) == 0
        && url.port(443) == descriptorUrl.port(443);
}

void KnowledgeBaseUpdater::checkForUpdates()
{
    if (!NSUserDefaultsKnowledgeBase::isNeedUpdateKnowledgeBase())
        return;
    // The completion runs long after this function has returned; it captures nothing, since the
    // chain itself keeps the updater alive.
    forceUpdateWithCompletion(
        [](int value) {
            if (value == kUpdateAlreadyCurrent || value == kUpdateStored)
                NSUserDefaultsKnowledgeBase::notifyThatUpdateChecked();
        },
        kSourceAutomatic);
}

void KnowledgeBaseUpdater::forceUpdateByUserWithCompletion(Completion completion)
{
    forceUpdateWithCompletion(std::move(completion), kSourceUser);
}

void KnowledgeBaseUpdater::forceUpdateWithCompletion(Completion completion, int source)
{
    const QUrl descriptorUrl = PromoSettings::getAppsDataXMLWebURL();
    std::shared_ptr<KnowledgeBaseUpdater> self = shared_from_this();
    if (descriptorUrl.isEmpty()) {
        qCInfo(lcUpdates) << "No address to look for a newer knowledge base at: the check is skipped";
        // Ends as a failed check through the same step as a failed read, so an automatic check
        // without an address does not record its time. It is deferred so that the completion does
        // not run inside the caller's own call, just as with a real fetch.
        Platform::dispatchAsyncMain([self, completion = std::move(completion), source] {
            self->parseKnowledgeBaseInfoData(std::nullopt, QUrl(), completion, source);
        });
        return;
    }
    KnowledgeBaseDownload::fetch(descriptorUrl, kMaxDescriptorSize,
        [self, descriptorUrl, completion = std::move(completion), source](std::optional<QByteArray> data) {
            self->parseKnowledgeBaseInfoData(data, descriptorUrl, completion, source);
        });
}

std::optional<KnowledgeBaseUpdater::Descriptor> KnowledgeBaseUpdater::readDescriptor(const QByteArray& data)
{
    QDomDocument document;
    if (!document.setContent(data)) {
        qWarning("KnowledgeBaseUpdater: the update descriptor is not XML");
        return std::nullopt;
    }
    const QDomElement root = document.documentElement();
    const QDomElement versionElement = root.firstChildElement(QStringLiteral("version"));
    const QDomElement urlElement = root.firstChildElement(QStringLiteral("url"));
    // A missing signature is let through here; it becomes an empty text, which the next step
    // refuses only if the copy is wanted at all.
    if (root.isNull() || versionElement.isNull() || urlElement.isNull())
        return std::nullopt;
    // Text that is no valid URL gives an invalid QUrl, not a missing descriptor; the caller's URL
    // check turns that into a failure.
    return Descriptor { integerValueOfText(versionElement.text()), QUrl(urlElement.text().trimmed(), QUrl::StrictMode),
        root.firstChildElement(QStringLiteral("signature")).text().trimmed() };
}

void KnowledgeBaseUpdater::parseKnowledgeBaseInfoData(
    const std::optional<QByteArray>& data, const QUrl& descriptorUrl, Completion completion, int source)
{
    if (!data) {
        complete(completion, kUpdateFailed);
        return;
    }
    const std::optional<Descriptor> descriptor = readDescriptor(*data);
    if (!descriptor) {
        complete(completion, kUpdateFailed);
        return;
    }
    const int version = descriptor->version;
    const QUrl& url = descriptor->url;
    if (!KnowledgeBaseDownload::isAcceptableUrl(url)) {
        qWarning("KnowledgeBaseUpdater: the update descriptor names no https URL");
        complete(completion, kUpdateFailed);
        return;
    }
    // Comes before the origin and signature checks, so a descriptor that offers nothing new ends
    // as already current even when it is unsigned. With version 70 installed, an offer of 70 stops
    // here and 71 goes on.
    if (NSUserDefaultsKnowledgeBase::getKnowledgeBaseVersion() >= version) {
        complete(completion, kUpdateAlreadyCurrent);
        return;
    }
    // Nothing is fetched that could not be stored anyway.
    if (!isSameOrigin(url, descriptorUrl)) {
        qWarning("KnowledgeBaseUpdater: the knowledge base is offered from another host than its descriptor");
        complete(completion, kUpdateFailed);
        return;
    }
    const QString& signature = descriptor->signature;
    if (signature.isEmpty()) {
        qWarning("KnowledgeBaseUpdater: the update descriptor carries no signature");
        complete(completion, kUpdateFailed);
        return;
    }
    downloadNewKnowledDataBaseFromUrl(url, version, signature, std::move(completion), source);
}

void KnowledgeBaseUpdater::downloadNewKnowledDataBaseFromUrl(
    const QUrl& url, int version, const QString& signature, Completion completion, int source)
{
    std::shared_ptr<KnowledgeBaseUpdater> self = shared_from_this();
    // The version and signature are copied into the callback because the descriptor they came from
    // is gone when the data arrives.
    KnowledgeBaseDownload::fetch(url, kMaxKnowledgeBaseSize,
        [self, version, signature, completion = std::move(completion), source](std::optional<QByteArray> data) {
            self->updateKnowledgeBase(data, version, signature, completion, source);
        });
}

void KnowledgeBaseUpdater::updateKnowledgeBase(
    const std::optional<QByteArray>& data, int version, const QString& signature, Completion completion, int source)
{
    if (!data) {
        complete(completion, kUpdateFailed);
        return;
    }
    // Stored only when the signature verifies; it is kept beside the copy,
    // which is verified again whenever it is read.
    if (!NSUserDefaultsKnowledgeBase::updateKnowledgeBase(*data, version, signature)) {
        complete(completion, kUpdateFailed);
        return;
    }
    // The locked pointer keeps the listener alive during the call; one that is already gone is
    // skipped and the update still counts as stored. The listener hears of the new copy before the
    // completion does.
    if (std::shared_ptr<KnowledgeBaseUpdaterListener> listener = m_listener.lock())
        listener->onKnowledgeBaseUpdated(source);
    complete(completion, kUpdateStored);
}
