#pragma once

#include "Platform/Workspace/IconFileReader.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

namespace Platform {

// The icons the workspace shows for files: a bundle's own icon (its
// CFBundleIconFile, usually an .icns read through Qt's image plugins), or a
// generic folder, document or application icon drawn here.
//
// The image functions work in any Qt process; the QIcon ones need a
// QGuiApplication (they answer a null icon without one).
class WorkspaceIcons {
public:
    enum class GenericIcon { Folder, Document, Application };

    // What is read of a bundle's icon file (IconFileReader's bounds).
    static constexpr int MaxIconImages = IconFileReader::MaxImages;
    static constexpr qint64 MaxIconPixels = IconFileReader::MaxPixels;

    // Every image of the file's icon, largest first (an .icns holds several
    // sizes); never empty.
    static QList<QImage> iconImagesForFile(const QString& path);
    // The icon image nearest to a square of `size` pixels, scaled to it.
    static QImage iconImageForFile(const QString& path, int size);
    // Of an icon's images (largest first), the one nearest to a square of
    // `size` pixels, scaled to it only when none has that size.
    static QImage imageOfSize(const QList<QImage>& images, int size);

    // The icon of a kind of file, by extension without the leading ".":
    // "app" is an application, anything else a document.
    static QList<QImage> iconImagesForFileType(const QString& extension);

    // The bundle's icon file, or an empty text when it names none that
    // exists in its Resources folder.
    static QString bundleIconFilePath(const QString& bundlePath);

    static QImage genericIconImage(GenericIcon kind, int size);
    // The images of a generic icon, largest first, drawn once for the
    // process; any thread may ask (and draw them ahead).
    static QList<QImage> genericIconImages(GenericIcon kind);

    static QIcon iconForFile(const QString& path);
    static QIcon iconForFileType(const QString& extension);
    static QIcon genericIcon(GenericIcon kind);
    // The generic icon of an entry no longer there, by what it was: a
    // folder named like an application, a package (as a document), another
    // folder, or a file (as a document); as iconForFile chose while it was.
    static QIcon iconForGoneEntry(const QString& path, bool wasFolder);
    // An icon of those images (the same images give the same icon); none
    // outside a GUI process, where there are no pixmaps.
    static QIcon iconFromImages(const QList<QImage>& images);
};

} // namespace Platform
