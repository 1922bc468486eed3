#pragma once

#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QObject;

namespace Platform {

// The one reader of the icon files the program shows: a bundle's own icon,
// a document type's, a preference pane's. Any application or pane dropped
// into a folder brings its icon files along, so what is read is bounded:
// only a regular file, opened without waiting; at most MaxImages of its
// images, together at most MaxPixels pixels (an .icns of every size holds
// under two million); and an .icns whose table of entries claims more than
// the file holds is not read at all.
class IconFileReader {
public:
    // The entries of an .ico may all name the same picture, so a small
    // file could otherwise hold thousands of images.
    static constexpr int MaxImages = 64;
    static constexpr qint64 MaxPixels = 4096 * 4096;

    // Every image of the file within the bounds, largest first; empty (with
    // the error when it was not read) when the file holds none.
    static QList<QImage> imagesOfFile(const QString& path, Error* error = nullptr);
    // The largest of them; null when there is none.
    static QImage largestImageOfFile(const QString& path);

    // What is read of a picture that a list row shows, from a file any
    // program may have put there (a browser extension's icon).
    static constexpr qint64 MaxPictureFileSize = 4 * 1024 * 1024;
    static constexpr qint64 MaxPicturePixels = 2048 * 2048;
    // The first picture of the file, read only in the raster format its name
    // tells (PNG, JPEG, GIF, BMP, ICO, WebP), never in one guessed from the
    // content: a vector drawing's time to draw has no bound. Its size must
    // be known before it is decoded and be at most MaxPicturePixels; a
    // larger picture than a square of `side` pixels is scaled to fit it
    // while it is decoded, and only the scaled picture is kept. Null (with
    // the error) otherwise.
    static QImage pictureOfFile(const QString& path, int side, Error* error = nullptr);

    // Reads the file's images on a pool thread and hands them to `done` on
    // the receiver's thread, unless the receiver is gone by then.
    static void readInBackground(
        const QString& path, QObject* receiver, std::function<void(const QList<QImage>& images)> done);
};

} // namespace Platform
