/*
 * Builds a bounded preview by trying the most telling form first: a picture, then UTF-8 text, then
 * an icon with a line of facts. forPath looks at the kind of the entry before opening it, so
 * folders and special files go straight to an icon; fromData does the same trials on bytes already
 * in memory. Both share imageFromDevice and decodeText, which report failure so that the next form
 * is tried.
 */
#include "Platform/UI/PreviewContent.h"

#include "Platform/Foundation/ByteCountFormatter.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QObject>
#include <QStringDecoder>

#include <sys/stat.h>

namespace Platform {

namespace {

QImage readBoundedImage(QImageReader& reader)
{
    const QSize size = reader.size();
    // The size is checked before any pixels are decoded, and a picture whose size is unknown is
    // refused. The product is made in 64 bits because two large sides would overflow an int. 8000
    // x 5000 is exactly the limit and passes; 8000 x 5001 does not.
    if (!size.isValid() || qint64(size.width()) * size.height() > PreviewContent::MaxImagePixels)
        return {};
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize fitted
            = size.scaled(PreviewContent::MaxImageSide, PreviewContent::MaxImageSide, Qt::KeepAspectRatio);
        // scaled() also enlarges, so the result is used only when it is smaller: 4000 x 3000 is
        // read as 1024 x 768, while 100 x 50 would become 1024 x 512 and is left alone.
        if (fitted.width() < size.width())
            reader.setScaledSize(fitted);
    }
    return reader.read();
}

QImage imageFromDevice(QIODevice* device)
{
    QImageReader reader(device);
    // The bytes decide the format, so a picture with a wrong extension is still recognised.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    return readBoundedImage(reader);
}

PreviewContent iconFor(const QString& path, const QString& kind, const std::optional<uint64_t>& size)
{
    PreviewContent content;
    content.kind = PreviewContent::Kind::Icon;
    content.image = WorkspaceIcons::iconImageForFile(path, PreviewContent::IconSide);
    content.facts = size ? kind + QStringLiteral(" – ") + ByteCountFormatter::stringFromByteCount(*size) : kind;
    return content;
}

} // namespace

PreviewContent PreviewContent::imageFrom(QImage image)
{
    PreviewContent content;
    content.kind = Kind::Image;
    // Needed for pictures from a format that cannot scale while reading; they arrive here at full
    // size.
    if (image.width() > MaxImageSide || image.height() > MaxImageSide)
        image = image.scaled(MaxImageSide, MaxImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    content.image = std::move(image);
    return content;
}

bool PreviewContent::decodeText(const QByteArray& data, bool truncated, QString* text)
{
    // A zero byte marks the data as binary, though it would be valid UTF-8. On failure the
    // caller's text is left untouched.
    if (data.contains('\0'))
        return false;
    QByteArray bytes = data;
    // A cut may fall inside a character: the incomplete end is dropped.
    if (truncated) {
        qsizetype end = bytes.size();
        qsizetype back = 0;
        // Steps back over continuation bytes to the lead byte and cuts there. For the bytes 61 E2
        // 82 it passes 82, finds E2 and keeps only 61, the letter "a".
        while (end > 0 && back < 4 && (uchar(bytes.at(end - 1)) & 0xC0) == 0x80) {
            --end;
            ++back;
        }
        if (end > 0 && uchar(bytes.at(end - 1)) >= 0xC0)
            bytes.truncate(end - 1);
    }
    // Stateless makes an incomplete sequence at the end an error instead of something held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    *text = std::move(decoded);
    return true;
}

PreviewContent PreviewContent::fromData(const QByteArray& data, const QString& fileName, bool truncated)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Only whole data is tried as a picture. Empty data is no picture but decodes as text, so it
    // gives an empty text preview.
    if (!truncated) {
        QImage image = imageFromDevice(&buffer);
        if (!image.isNull())
            return imageFrom(std::move(image));
    }
    PreviewContent content;
    if (decodeText(data.left(MaxTextBytes), truncated || data.size() > MaxTextBytes, &content.text)) {
        content.kind = Kind::Text;
        content.truncated = truncated || data.size() > MaxTextBytes;
        return content;
    }
    content.kind = Kind::Icon;
    // The generic icons come in this size: scaling the largest one for
    // every file took most of the time of a preview.
    content.image
        = WorkspaceIcons::imageOfSize(WorkspaceIcons::iconImagesForFileType(QFileInfo(fileName).suffix()), IconSide);
    content.facts = QObject::tr("Document");
    return content;
}

PreviewContent PreviewContent::forPath(const QString& path)
{
    struct stat info { };
    // stat follows links, so a link whose target is gone gives None as well.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (S_ISDIR(info.st_mode))
        return iconFor(path, path.endsWith(QLatin1String(".app")) ? QObject::tr("Application") : QObject::tr("Folder"),
            std::nullopt);
    if (!S_ISREG(info.st_mode))
        return iconFor(path, QObject::tr("Special file"), std::nullopt);
    // Opened as a regular file without waiting: the entry may have become
    // a named pipe since it was looked at.
    QFile file;
    if (!RegularFile::open(path, file, RegularFile::Links::Follow))
        return iconFor(path, QObject::tr("Document"), uint64_t(info.st_size));
    QImage image = imageFromDevice(&file);
    if (!image.isNull())
        return imageFrom(std::move(image));
    // The image reader may have moved the position, so the text has to be read from the start
    // again.
    file.seek(0);
    const QByteArray start = file.read(MaxTextBytes);
    PreviewContent content;
    // A file of 100000 bytes yields 65536 here, so more is true and decodeText may drop a
    // character cut at the end.
    const bool more = info.st_size > start.size();
    if (decodeText(start, more, &content.text)) {
        content.kind = Kind::Text;
        content.truncated = more;
        return content;
    }
    return iconFor(path, QObject::tr("Document"), uint64_t(info.st_size));
}

} // namespace Platform
