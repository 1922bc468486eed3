/*
 * Loads HTTPS requests on one dedicated network thread and hands back a size-limited response or
 * an error text. dataTask and loadSynchronously both go through startTransfer, which posts the
 * work to that thread; there the reply's signal handlers fill a shared Transfer until finish()
 * calls the completion once. The access manager and the set of replies have no lock, as they are
 * touched only on the network thread. The certificate cache and the start counters can be reached
 * from other threads and have a mutex each.
 */
#include "Platform/Foundation/URLSession.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <future>
#include <mutex>

namespace Platform {

namespace {

// The network thread: its own event loop, one access manager and every
// reply in flight.
class NetworkThread {
public:
    static NetworkThread& shared()
    {
        // Never deleted, so no destructor runs at exit while the thread may still be using it;
        // stopShared ends the thread instead.
        static NetworkThread* instance = new NetworkThread();
        return *instance;
    }

    // Runs the block on the network thread.
    void post(std::function<void()> block)
    {
        // The block runs in the thread m_context lives in. Being queued, it runs later from the
        // event loop, even when posted from the network thread itself.
        QMetaObject::invokeMethod(m_context, std::move(block), Qt::QueuedConnection);
    }

    QNetworkAccessManager& manager() { return *m_manager; }

    void track(QNetworkReply* reply) { m_replies.insert(reply); }
    void forget(QNetworkReply* reply) { m_replies.remove(reply); }

private:
    NetworkThread()
    {
        m_thread = new QThread();
        m_thread->setObjectName(QStringLiteral("com.oruvex.network"));
        m_context = new QObject();
        m_context->moveToThread(m_thread);
        m_thread->start();
        // The manager must be created in the thread that uses it. Blocking until that is done
        // means manager() is never null for callers of shared().
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                m_manager = new QNetworkAccessManager(m_context);
                m_manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
            },
            Qt::BlockingQueuedConnection);
        // Transfers still running when the application object goes end as
        // cancelled, so that nobody waits for them for ever.
        qAddPostRoutine(&NetworkThread::stopShared);
    }

    static void stopShared()
    {
        NetworkThread& self = shared();
        QMetaObject::invokeMethod(
            self.m_context,
            [&self] {
                // abort() emits finished at once, and that handler calls forget(), which changes
                // m_replies. The loop therefore goes over a copy.
                const QSet<QNetworkReply*> replies = self.m_replies;
                for (QNetworkReply* reply : replies)
                    reply->abort();
            },
            Qt::BlockingQueuedConnection);
        self.m_thread->quit();
        self.m_thread->wait(2000);
    }

    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    QSet<QNetworkReply*> m_replies;
};

// The authorities of the setting, parsed once per text.
QList<QSslCertificate> certificatesOfSetting()
{
    static std::mutex mutex;
    static QString parsedText;
    static QList<QSslCertificate> parsed;
    const QString text
        = UserDefaults::standardUserDefaults().objectForKey(URLSession::kTrustedCertificatesKey).toString();
    std::lock_guard lock(mutex);
    // Parses again only when the text differs from the last one, since this is asked for with
    // every request. The PEM text may hold several certificates.
    if (text != parsedText) {
        parsedText = text;
        parsed = text.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromData(text.toUtf8(), QSsl::Pem);
    }
    return parsed;
}

// The state of one transfer; the reply's handlers share it.
struct Transfer {
    URLRequest request;
    URLResponse response;
    // Set before the reply is aborted, so the finished handler reports the size limit and not the
    // cancellation that abort() leaves as the reply's error.
    bool tooLarge = false;
    bool finished = false;
    URLSession::Completion completion;
};

// Every outcome ends here, and the flag makes sure the completion runs at most once.
// loadSynchronously depends on it, as setting a promise twice throws.
void finish(const std::shared_ptr<Transfer>& transfer)
{
    if (std::exchange(transfer->finished, true))
        return;
    URLSession::Completion completion = std::move(transfer->completion);
    if (completion)
        completion(std::move(transfer->response));
}

// Starts from a fresh response, so a body received in part never reaches the caller along with an
// error.
void fail(const std::shared_ptr<Transfer>& transfer, const QString& why)
{
    transfer->response = URLResponse {};
    transfer->response.errorText = why;
    finish(transfer);
}

// Must run on the network thread: it may clear the manager's connections, and trustedBefore is a
// static without a lock.
QNetworkRequest networkRequestFor(const URLRequest& request)
{
    QNetworkRequest networkRequest(request.url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QList<QSslCertificate> extra = URLSession::extraCertificateAuthorities();
    // Connections kept for reuse keep the trust they were made with, so a
    // changed setting closes them.
    static QList<QSslCertificate> trustedBefore;
    if (extra != trustedBefore) {
        trustedBefore = extra;
        NetworkThread::shared().manager().clearConnectionCache();
    }
    if (!extra.isEmpty())
        tls.addCaCertificates(extra);
    networkRequest.setSslConfiguration(tls);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Nothing is remembered between transfers: no cookie goes out or is kept.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Limits the time without progress, in milliseconds: 30 seconds become 30000. Qt takes 0 as no
    // limit.
    networkRequest.setTransferTimeout(int(request.idleTimeoutSeconds * 1000));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    return networkRequest;
}

QNetworkReply* sendRequest(const URLRequest& request)
{
    QNetworkAccessManager& manager = NetworkThread::shared().manager();
    const QNetworkRequest networkRequest = networkRequestFor(request);
    if (!request.bodyFilePath.isEmpty()) {
        auto* file = new QFile(request.bodyFilePath);
        // A body file that cannot be read sends an empty body.
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            return manager.sendCustomRequest(networkRequest, request.method, QByteArray());
        }
        QNetworkReply* reply = manager.sendCustomRequest(networkRequest, request.method, file);
        // The reply reads the file while sending, so the file has to live as long as the reply and
        // is deleted with it.
        file->setParent(reply);
        return reply;
    }
    if (request.method == "GET" && request.body.isEmpty())
        return manager.get(networkRequest);
    return manager.sendCustomRequest(networkRequest, request.method, request.body);
}

// Checks the request before anything is sent, then ties the timer and the handlers to the reply,
// so they go when it is deleted. A limit of 0 bytes is allowed and accepts only an empty body.
void startOnNetworkThread(const std::shared_ptr<Transfer>& transfer)
{
    const URLRequest& request = transfer->request;
    if (!URLSession::isAcceptableUrl(request.url) || request.maxResponseBytes < 0) {
        fail(transfer, QStringLiteral("refused to load %1").arg(request.url.toDisplayString()));
        return;
    }
    QNetworkReply* reply = sendRequest(request);
    NetworkThread::shared().track(reply);

    // Caps the whole transfer, however steadily data arrives, where the idle timeout starts again
    // with progress. Here 0 does not mean unlimited: the timer would fire at the next turn of the
    // event loop.
    auto* totalTimer = new QTimer(reply);
    totalTimer->setSingleShot(true);
    QObject::connect(totalTimer, &QTimer::timeout, reply, [reply] { reply->abort(); });
    totalTimer->start(int(request.timeoutSeconds * 1000));

    // An announced oversized body is refused before any of it is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // With a limit of 1000, an announced 1000 passes and 1001 is refused. A reply that
        // announces no length is caught while its body is read.
        if (length.isValid() && length.toLongLong() > transfer->request.maxResponseBytes) {
            transfer->tooLarge = true;
            // Not from inside the reply's own signal, which it is still sending.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] {
        if (transfer->tooLarge)
            return;
        transfer->response.body += reply->readAll();
        if (transfer->response.body.size() > transfer->request.maxResponseBytes) {
            // abort() runs the finished handler before it returns, so the flag and the emptied
            // body must be in place first.
            transfer->tooLarge = true;
            transfer->response.body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer] {
        NetworkThread::shared().forget(reply);
        // Deleted later, because the reply is still emitting the signal this handler serves.
        reply->deleteLater();
        // Collects what arrived after the last readyRead. An aborted reply is closed and can no
        // longer be read.
        if (!transfer->tooLarge && reply->isOpen())
            transfer->response.body += reply->readAll();
        if (transfer->tooLarge || transfer->response.body.size() > transfer->request.maxResponseBytes) {
            fail(transfer, QStringLiteral("the reply is larger than %1 bytes").arg(transfer->request.maxResponseBytes));
            return;
        }
        // The address is checked again because a redirect may have changed it. Qt counts statuses
        // such as 404 as errors, so those reach the caller as an error text, without body or
        // status.
        if (reply->error() != QNetworkReply::NoError || !URLSession::isAcceptableUrl(reply->url())) {
            fail(transfer, reply->errorString());
            return;
        }
        transfer->response.completed = true;
        transfer->response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        finish(transfer);
    });
}

// Guards the counters below, as transfers may be started from any thread.
std::mutex g_startedLock;

QHash<QString, int>& startedByPath()
{
    static QHash<QString, int> started;
    return started;
}

// Counts the request before it is checked, so a refused one counts too. The path is read before
// the request is moved into the transfer.
void startTransfer(URLRequest request, URLSession::Completion completion)
{
    {
        std::lock_guard lock(g_startedLock);
        ++startedByPath()[request.url.path()];
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    NetworkThread::shared().post([transfer] { startOnNetworkThread(transfer); });
}

} // namespace

// The inner completion runs on the network thread and only passes the response on, so the caller's
// code runs on its own queue and cannot hold up other transfers. The queue must not be null when
// there is a completion.
void URLSession::dataTask(URLRequest request, std::shared_ptr<DispatchQueue> queue, Completion completion)
{
    startTransfer(std::move(request),
        [queue = std::move(queue), completion = std::move(completion)](URLResponse response) mutable {
            if (!completion)
                return;
            queue->async([completion = std::move(completion), response = std::move(response)]() mutable {
                completion(std::move(response));
            });
        });
}

// A path never requested gives 0, and value() adds no entry for it.
int URLSession::countOfTransfersStartedForTesting(const QString& path)
{
    std::lock_guard lock(g_startedLock);
    return startedByPath().value(path);
}

// Blocks the calling thread until the transfer ends. It must not be called on the network thread,
// where the posted work could not start while this waits.
URLResponse URLSession::loadSynchronously(const URLRequest& request)
{
    if (DispatchQueue::isMainThread()) {
        URLResponse refused;
        refused.errorText = QStringLiteral("no synchronous loading on the main thread");
        return refused;
    }
    // Shared with the completion, because the wait may end and this function return while
    // set_value is still finishing on the network thread.
    auto promise = std::make_shared<std::promise<URLResponse>>();
    std::future<URLResponse> future = promise->get_future();
    startTransfer(request, [promise](URLResponse response) { promise->set_value(std::move(response)); });
    return future.get();
}

bool URLSession::isAcceptableUrl(const QUrl& url)
{
    return url.isValid() && !url.isRelative() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool URLSession::isSameOrigin(const QUrl& first, const QUrl& second)
{
    return first.scheme() == second.scheme() && first.host().compare(second.host(), Qt::CaseInsensitive) == 0
        && first.port(443) == second.port(443);
}

QList<QSslCertificate> URLSession::extraCertificateAuthorities()
{
    return certificatesOfSetting();
}

} // namespace Platform
