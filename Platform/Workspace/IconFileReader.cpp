#include "Platform/Workspace/IconFileReader.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <cerrno>

namespace Platform {

namespace {

// An .icns may begin with a table of its entries, which Qt's reader takes
// on trust: an entry's length is what it sets aside to read the entry, so
// one claiming gigabytes in a file of a few bytes asks for gigabytes at
// once. The file is read only when every entry of its table (up to the
// first without a type, where Qt's reader stops) lies within the file.
bool icnsTableFitsInFile(QFile& file)
{
    const QByteArray start = file.read(16);
    if (start.size() < 16 || !start.startsWith("icns") || start.mid(8, 4) != "TOC ")
        return true;
    const quint32 tableLength = qFromBigEndian<quint32>(start.constData() + 12);
    if (tableLength < 8 || tableLength > file.size() - 8)
        return true; // no table the reader takes: it stops at this block
    const QByteArray table = file.read(tableLength - 8);
    // An entry's data follows its own 8 bytes, the first right after the table.
    qint64 end = 8 + qint64(tableLength);
    for (qsizetype at = 0; at + 8 <= table.size(); at += 8) {
        if (qFromBigEndian<quint32>(table.constData() + at) == 0)
            break;
        const quint32 length = qFromBigEndian<quint32>(table.constData() + at + 4);
        end += length;
        if (length < 8 || end > file.size())
            return false;
    }
    return true;
}

} // namespace

QList<QImage> IconFileReader::imagesOfFile(const QString& path, Error* error)
{
    QList<QImage> images;
    // Read through the descriptor opened here, so that what was checked is
    // what Qt reads.
    QFile file;
    if (!RegularFile::open(path, file, RegularFile::Links::Follow, error))
        return images;
    if (!icnsTableFitsInFile(file)) {
        if (error)
            *error = Error::posix(EFBIG, path);
        return images;
    }
    file.seek(0);
    // The extension tells the format first (an .icns, a .tga), then the
    // content, as for a reader given the path.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    if (!reader.canRead()) {
        file.seek(0);
        reader.setDevice(&file);
        reader.setFormat(QByteArray());
    }
    const int count = std::clamp(reader.imageCount(), 1, MaxImages);
    qint64 pixels = 0;
    const auto fits = [&pixels](QSize size) { return qint64(size.width()) * size.height() <= MaxPixels - pixels; };
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        // An image too large for what is left is not decoded when its size
        // is known beforehand, and not kept when it is not.
        const QSize size = reader.size();
        if (size.isValid() && !fits(size))
            continue;
        const QImage image = reader.read();
        if (image.isNull() || !fits(image.size()))
            continue;
        pixels += qint64(image.width()) * image.height();
        images.append(image);
    }
    std::stable_sort(
        images.begin(), images.end(), [](const QImage& a, const QImage& b) { return a.width() > b.width(); });
    return images;
}

QImage IconFileReader::largestImageOfFile(const QString& path)
{
    return imagesOfFile(path).value(0);
}

QImage IconFileReader::pictureOfFile(const QString& path, int side, Error* error)
{
    static const QSet<QByteArray> rasterFormats { "png", "jpg", "jpeg", "gif", "bmp", "ico", "webp" };
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    const auto refuse = [&](int code) {
        if (error)
            *error = Error::posix(code, path);
        return QImage();
    };
    if (!rasterFormats.contains(format))
        return refuse(EINVAL);
    QFile file;
    if (!RegularFile::open(path, file, RegularFile::Links::Follow, error))
        return QImage();
    if (file.size() > MaxPictureFileSize)
        return refuse(EFBIG);
    QImageReader reader(&file, format);
    // Only the named format: the reader would otherwise try every other one
    // on what the named one refuses.
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return refuse(EINVAL);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return refuse(EINVAL);
    if (qint64(size.width()) * size.height() > MaxPicturePixels)
        return refuse(EFBIG);
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage picture = reader.read();
    if (picture.isNull())
        return refuse(EINVAL);
    return picture;
}

void IconFileReader::readInBackground(
    const QString& path, QObject* receiver, std::function<void(const QList<QImage>& images)> done)
{
    // The receiver lives on the main thread; it is asked for there only.
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([path, guard, done = std::move(done)] {
        QList<QImage> images = imagesOfFile(path);
        DispatchQueue::main()->async([guard, done, images = std::move(images)] {
            if (guard)
                done(images);
        });
    });
}

} // namespace Platform
