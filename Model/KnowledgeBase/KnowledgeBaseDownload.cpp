/*
 * Reads one https resource into memory and hands its bytes, or none, to a callback. A request hops
 * to the main thread, where the URL and the limit are checked and the reply gets its handlers. The
 * handlers share one state object, and those that stop a read do so by aborting the reply, so the
 * outcome is decided in one place, the handler for the reply's end. The options sit behind a
 * mutex, and a read works from the copy it takes at its start, so a later change leaves it alone.
 */
#include "Model/KnowledgeBase/KnowledgeBaseDownload.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/URLSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QtDebug>

#include <memory>
#include <mutex>

namespace {

std::mutex& optionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

KnowledgeBaseDownload::Options& storedOptions()
{
    static KnowledgeBaseDownload::Options options;
    return options;
}

// One manager for every read, living on the main thread with the replies.
QNetworkAccessManager& networkManager()
{
    // The manager belongs to the thread that makes it, so the first call has to come on the main
    // thread. It is not deleted, which keeps it out of static destruction after the application
    // object is gone.
    static QNetworkAccessManager* manager = [] {
        auto* created = new QNetworkAccessManager();
        created->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return created;
    }();
    return *manager;
}

// The state of one read; the reply's handlers share it.
struct Transfer {
    QByteArray body;
    qint64 maxBytes = 0;
    // Set before the reply is aborted, so that the handler for its end can tell an oversized body
    // from a network failure.
    bool tooLarge = false;
    bool finished = false;
    KnowledgeBaseDownload::Completion completion;
};

void finishTransfer(const std::shared_ptr<Transfer>& transfer, std::optional<QByteArray> result)
{
    if (transfer->finished)
        return;
    transfer->finished = true;
    // Moved out before the call, so what the callback captured is released on return and not held
    // until the reply is deleted.
    KnowledgeBaseDownload::Completion completion = std::move(transfer->completion);
    if (completion)
        completion(std::move(result));
}

void startOnMainThread(const QUrl& url, qint64 maxBytes, KnowledgeBaseDownload::Completion completion)
{
    if (!KnowledgeBaseDownload::isAcceptableUrl(url) || maxBytes <= 0) {
        qWarning("KnowledgeBaseDownload: refusing to read %s", qUtf8Printable(url.toDisplayString()));
        completion(std::nullopt);
        return;
    }
    const KnowledgeBaseDownload::Options options = KnowledgeBaseDownload::options();

    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!options.extraCaCertificates.isEmpty())
        tls.addCaCertificates(options.extraCaCertificates);
    // The authorities of the program's CA setting, as for every other read.
    if (const QList<QSslCertificate> setting = Platform::URLSession::extraCertificateAuthorities(); !setting.isEmpty())
        tls.addCaCertificates(setting);
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Runs anew whenever bytes move: a server sending a little every 19 seconds passes the default
    // 20000 ms here and is stopped only by the total timer at 120000 ms.
    request.setTransferTimeout(options.connectTimeoutMs);

    auto transfer = std::make_shared<Transfer>();
    transfer->maxBytes = maxBytes;
    transfer->completion = std::move(completion);

    QNetworkReply* reply = networkManager().get(request);
    // As a child of the reply the timer is deleted with it, so it cannot fire for a reply that is
    // gone.
    auto* totalTimer = new QTimer(reply);
    totalTimer->setSingleShot(true);
    QObject::connect(totalTimer, &QTimer::timeout, reply, [reply] {
        qWarning("KnowledgeBaseDownload: %s took too long", qUtf8Printable(reply->url().toDisplayString()));
        reply->abort();
    });
    totalTimer->start(options.totalTimeoutMs);

    // Refuse an announced oversized body before reading any of it.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer] {
        // The header may be absent; then the count of received bytes below enforces the limit
        // alone.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > transfer->maxBytes) {
            transfer->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] {
        if (transfer->tooLarge)
            return;
        transfer->body += reply->readAll();
        // A body of exactly maxBytes passes. With a limit of 65536, 65000 bytes held and 1000 more
        // arriving make 66000, so the body is dropped and the read aborted.
        if (transfer->body.size() > transfer->maxBytes) {
            transfer->tooLarge = true;
            transfer->body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer] {
        // Deferred because the reply is still emitting this signal; its deletion also frees the
        // timer and the handlers' hold on the transfer.
        reply->deleteLater();
        if (!transfer->tooLarge)
            transfer->body += reply->readAll();
        // Without an HTTP response this is 0 and counts as a failure, as does any status but 200.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The size is tested again because the tail read just above has not passed through the
        // readyRead check.
        if (transfer->tooLarge || transfer->body.size() > transfer->maxBytes) {
            qWarning("KnowledgeBaseDownload: %s is larger than %lld bytes",
                qUtf8Printable(reply->url().toDisplayString()), static_cast<long long>(transfer->maxBytes));
            finishTransfer(transfer, std::nullopt);
        } else if (reply->error() != QNetworkReply::NoError || status != 200
            || !KnowledgeBaseDownload::isAcceptableUrl(reply->url())) {
            qWarning("KnowledgeBaseDownload: reading %s failed: %s (status %d)",
                qUtf8Printable(reply->url().toDisplayString()), qUtf8Printable(reply->errorString()), status);
            finishTransfer(transfer, std::nullopt);
        } else {
            // An empty body with status 200 is a success: the callback gets an empty array, not
            // none.
            finishTransfer(transfer, std::move(transfer->body));
        }
    });
}

} // namespace

KnowledgeBaseDownload::Options KnowledgeBaseDownload::options()
{
    std::lock_guard lock(optionsMutex());
    return storedOptions();
}

void KnowledgeBaseDownload::setOptions(const Options& options)
{
    std::lock_guard lock(optionsMutex());
    storedOptions() = options;
}

bool KnowledgeBaseDownload::isAcceptableUrl(const QUrl& url)
{
    return url.isValid() && !url.isRelative() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void KnowledgeBaseDownload::fetch(const QUrl& url, qint64 maxBytes, Completion completion)
{
    // Deferred even on the main thread, so callers never see their
    // completion run inside their own call.
    Platform::dispatchAsyncMain([url, maxBytes, completion = std::move(completion)]() mutable {
        startOnMainThread(url, maxBytes, std::move(completion));
    });
}
