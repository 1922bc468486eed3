#pragma once

#include "Platform/Foundation/URLSession.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

// One HTTP POST of a multipart form (form data) with named fields, fire and
// forget: the body is written to a temporary file "tmp-…" and streamed from
// there, the boundary is drawn until it does not occur in the body, and the
// reply is ignored. The request keeps itself alive until its transfer has
// ended; its body file goes with it.
class PostRequest : public std::enable_shared_from_this<PostRequest> {
public:
    static constexpr int kBoundaryLength = 40;
    static inline const QString kBoundaryAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz-0123456789");
    static inline const QString kFileNameAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    static constexpr qint64 kSearchWindow = 4 * 1024 * 1024;

    static std::shared_ptr<PostRequest> init() { return initWithURL(QUrl()); }
    static std::shared_ptr<PostRequest> initWithURL(const QUrl& url);
    ~PostRequest();

    PostRequest(const PostRequest&) = delete;
    PostRequest& operator=(const PostRequest&) = delete;

    // A text is sent as its UTF-8 bytes; bytes as they are. A later value
    // of a name replaces the earlier one; a missing name or value, or a
    // value of another kind, is ignored.
    void addVariableWithName(const QString& name, const QVariant& value);

    // Builds the request and starts it; returns at once. Nothing without a URL.
    void performRequest();
    // The request with its headers and body file; none without a URL.
    std::optional<Platform::URLRequest> generateRequest();
    void removeFileWithHTTPBody();

    QString generateUniqueBoundaryForCurrentRequest();
    // Writes the body for the boundary into a new temporary file and
    // answers its path; empty when no file could be made.
    QString generateFileWithPostHTTPBodyWithBoundary(const QString& boundary) const;
    static QString generateRandomBoundary();

    // Whether the file holds the bytes, read in overlapping windows.
    static bool isFileContainsData(const QString& path, const QByteArray& data);
    static quint64 getSizeOfFile(const QString& path);
    // A name "tmp-…" in the user's temporary folder that no entry has.
    static QString getTempFilePath();
    static std::optional<QString> getNotExistedFilePathInDirectory(const QString& folder);

    const QUrl& url() const { return m_url; }
    double timeout() const { return m_timeout; }
    const QString& httpBodyFilePath() const { return m_httpBodyFilePath; }
    const QMap<QString, QByteArray>& variables() const { return m_variables; }

private:
    explicit PostRequest(const QUrl& url)
        : m_url(url)
    {
    }

    QUrl m_url;
    QMap<QString, QByteArray> m_variables;
    double m_timeout = 60.0;
    QString m_httpBodyFilePath;
};
