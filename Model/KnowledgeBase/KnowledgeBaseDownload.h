#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include <functional>
#include <optional>

// One whole-resource read over HTTPS for the knowledge-base updater, on the
// main thread through Qt's asynchronous network access (so the main thread
// never blocks). Only https URLs are read, the server's certificate is
// always verified, redirects stay on the same scheme, host and port, and a
// read is given up after its time-outs or when the body grows too large.
class KnowledgeBaseDownload {
public:
    struct Options {
        // Longest wait for the connection or for the next bytes.
        int connectTimeoutMs = 20000;
        // Longest time for the whole read.
        int totalTimeoutMs = 120000;
        // Certificate authorities trusted besides the system's (tests
        // trust their own authority this way).
        QList<QSslCertificate> extraCaCertificates;
    };

    // The bytes read, or none for any failure. Always called on the main
    // thread, after fetch() has returned.
    using Completion = std::function<void(std::optional<QByteArray>)>;

    static Options options();
    static void setOptions(const Options& options);

    // Reads the resource at the URL, at most maxBytes of body. May be
    // called from any thread.
    static void fetch(const QUrl& url, qint64 maxBytes, Completion completion);

    // Whether the URL is an absolute https URL with a host.
    static bool isAcceptableUrl(const QUrl& url);
};
