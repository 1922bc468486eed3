#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace Platform {

class DispatchQueue;

// One request to the maker's web site. Only absolute https URLs with a host
// are ever loaded, the server's certificate is always verified, and a
// redirect must stay on the request's scheme, host and port.
struct URLRequest {
    QUrl url;
    QByteArray method = "GET";
    // Sent in this order, besides what the transport adds.
    QList<QPair<QByteArray, QByteArray>> headers;
    // The body, streamed from this file when set (nothing is read into
    // memory); otherwise the bytes of `body`, if any.
    QString bodyFilePath;
    QByteArray body;
    // Longest wait for the connection or for the next bytes.
    double idleTimeoutSeconds = 20;
    // Longest time for the whole transfer.
    double timeoutSeconds = 60;
    // A reply announcing or bringing a larger body is abandoned.
    qint64 maxResponseBytes = 64 * 1024;
};

struct URLResponse {
    // The transfer ended without a transport error, within the limits.
    bool completed = false;
    int statusCode = 0;
    QByteArray body;
    QString errorText;

    // A whole body with status 200.
    bool isSuccess() const { return completed && statusCode == 200; }
};

// URL loading without a session's cache or cookies: every transfer runs on
// a network thread of its own, so neither the main thread nor the caller's
// queue does any network work.
class URLSession {
public:
    using Completion = std::function<void(URLResponse)>;

    // Starts the transfer and returns at once; the completion runs once, on
    // the given queue (any queue, the main one included).
    static void dataTask(URLRequest request, std::shared_ptr<DispatchQueue> queue, Completion completion);
    // Waits for the transfer on the calling thread. Never call it on the
    // main thread: it answers a failure there at once.
    static URLResponse loadSynchronously(const URLRequest& request);

    // How many transfers this process has started to URLs of the path, at
    // once when they were asked for: a test's way to know that a request
    // was never sent, where the server would see it only later.
    static int countOfTransfersStartedForTesting(const QString& path);

    // Whether the URL is an absolute https URL with a host.
    static bool isAcceptableUrl(const QUrl& url);
    // Whether the two URLs have the same scheme, host and port.
    static bool isSameOrigin(const QUrl& first, const QUrl& second);

    // The setting that names certificate authorities trusted besides the
    // system's: PEM text of one or more certificates in the standard user
    // defaults (a test's own authority for its server on 127.0.0.1).
    static inline const QString kTrustedCertificatesKey = QStringLiteral("Network:CACertificates");
    static QList<QSslCertificate> extraCertificateAuthorities();
};

} // namespace Platform
