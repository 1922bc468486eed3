/*
 * Builds a multipart body as a temporary file and starts a POST that reads it. generateRequest has
 * the body written twice: first with an empty boundary, as a probe to find a boundary that does
 * not occur in the fields, then with the boundary found. The second file belongs to the object and
 * is deleted by the next generateRequest or by the destructor, which is why the transfer's
 * callback holds the object.
 */
#include "Network/PostRequest.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SecureRandom.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name grows by one character per taken try; far beyond any real chance.
constexpr int kMaxFileNameLength = 200;

QChar randomCharacter(const QString& alphabet)
{
    return alphabet.at(qsizetype(Platform::SecureRandom::uniform(uint32_t(alphabet.size()))));
}

// lstat does not follow links, so a link that points nowhere counts as taken as well.
bool entryExists(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Creates a new, empty file "tmp-…" in the folder, never one that exists
// (also when two requests pick names at once); answers its path.
QString createNewTemporaryFile(const QString& folder)
{
    QString path = folder + QStringLiteral("/tmp-");
    while (QFileInfo(path).fileName().size() < kMaxFileNameLength) {
        path += randomCharacter(PostRequest::kFileNameAlphabet);
        if (entryExists(path))
            continue;
        // The check above only saves work; O_EXCL settles who gets the name. If another process
        // took it in between, the loop adds a character, as from "tmp-a" to "tmp-ax".
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any other error, such as a missing folder, would come back with each longer name.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

QByteArray partHeader(const QByteArray& boundary, const QString& name)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n";
}

} // namespace

std::shared_ptr<PostRequest> PostRequest::initWithURL(const QUrl& url)
{
    // The constructor is private, so make_shared can't reach it. The shared_ptr is needed because
    // performRequest calls shared_from_this.
    return std::shared_ptr<PostRequest>(new PostRequest(url));
}

PostRequest::~PostRequest()
{
    removeFileWithHTTPBody();
}

void PostRequest::addVariableWithName(const QString& name, const QVariant& value)
{
    if (name.isNull() || !value.isValid())
        return;
    if (value.typeId() == QMetaType::QString)
        m_variables.insert(name, value.toString().toUtf8());
    else if (value.typeId() == QMetaType::QByteArray)
        m_variables.insert(name, value.toByteArray());
}

void PostRequest::performRequest()
{
    std::optional<Platform::URLRequest> request = generateRequest();
    if (!request)
        return;
    // The transfer holds the request, and so its body file, until it ends.
    Platform::URLSession::dataTask(
        std::move(*request), Platform::DispatchQueue::main(), [self = shared_from_this()](Platform::URLResponse) {});
}

std::optional<Platform::URLRequest> PostRequest::generateRequest()
{
    if (m_url.isEmpty())
        return std::nullopt;
    Platform::URLRequest request;
    request.url = m_url;
    request.method = "POST";
    request.idleTimeoutSeconds = m_timeout;
    request.timeoutSeconds = m_timeout;
    const QString boundary = generateUniqueBoundaryForCurrentRequest();
    request.headers.append({ "Content-Type", "multipart/form-data; charset=utf-8; boundary=" + boundary.toUtf8() });
    // Must come before the new path is stored, or the old file's path would be lost and the file
    // would stay on disk. A request made earlier has no body file from here on.
    removeFileWithHTTPBody();
    m_httpBodyFilePath = generateFileWithPostHTTPBodyWithBoundary(boundary);
    request.bodyFilePath = m_httpBodyFilePath;
    request.headers.append({ "Content-Length", QByteArray::number(getSizeOfFile(m_httpBodyFilePath)) });
    return request;
}

void PostRequest::removeFileWithHTTPBody()
{
    if (m_httpBodyFilePath.isEmpty())
        return;
    QFile::remove(m_httpBodyFilePath);
    m_httpBodyFilePath.clear();
}

QString PostRequest::generateUniqueBoundaryForCurrentRequest()
{
    // The probe holds the names and values as they will be sent, so a boundary missing from it is
    // missing from the fields. Without a probe the first random boundary is taken unchecked.
    const QString probe = generateFileWithPostHTTPBodyWithBoundary(QString());
    QString boundary = generateRandomBoundary();
    while (!probe.isEmpty() && isFileContainsData(probe, boundary.toUtf8()))
        boundary = generateRandomBoundary();
    if (!probe.isEmpty())
        QFile::remove(probe);
    return boundary;
}

QString PostRequest::generateFileWithPostHTTPBodyWithBoundary(const QString& boundary) const
{
    const QString path = createNewTemporaryFile(Platform::FileManager::temporaryDirectory());
    if (path.isEmpty())
        return {};
    QFile file(path);
    // The file already exists, so its path is returned even when it can't be opened; the caller
    // can then delete it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path;
    const QByteArray delimiter = boundary.toUtf8();
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it) {
        file.write(partHeader(delimiter, it.key()));
        file.write(it.value());
        file.write("\r\n");
    }
    // Closes the form. With the boundary "b" and no variables the whole body is "--b--" and a line
    // break.
    file.write("--" + delimiter + "--\r\n");
    file.close();
    return path;
}

QString PostRequest::generateRandomBoundary()
{
    QString boundary;
    boundary.reserve(kBoundaryLength);
    for (int i = 0; i < kBoundaryLength; ++i)
        boundary += randomCharacter(kBoundaryAlphabet);
    return boundary;
}

bool PostRequest::isFileContainsData(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Windows overlap by twice the length, so that bytes across an edge are
    // found; a long sequence widens the window instead of ending the walk.
    const qint64 window = std::max(kSearchWindow, qint64(data.size()) * 4);
    // For 40 bytes the window is 4194304 and the step 4194224; for 2 MiB they are 8 MiB and 4 MiB.
    // The step is at least half the window, so the walk moves forward.
    const qint64 step = window - 2 * qint64(data.size());
    for (qint64 offset = 0;; offset += step) {
        if (!file.seek(offset))
            return false;
        const QByteArray bytes = file.read(window);
        if (bytes.isEmpty())
            return false;
        if (bytes.contains(data))
            return true;
    }
}

quint64 PostRequest::getSizeOfFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? quint64(info.size()) : 0;
}

QString PostRequest::getTempFilePath()
{
    return getNotExistedFilePathInDirectory(Platform::FileManager::temporaryDirectory()).value_or(QString());
}

std::optional<QString> PostRequest::getNotExistedFilePathInDirectory(const QString& folder)
{
    // In a missing folder lstat would fail at once and the first name would look free.
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    QString path = folder + QStringLiteral("/tmp-");
    do {
        path += randomCharacter(kFileNameAlphabet);
    } while (entryExists(path));
    return path;
}
