/*
 * Finds or draws the icon of a file, a file type or a generic kind, first as a list of images and
 * then, where asked, as one image of a given size or as a QIcon. A folder with a readable bundle
 * icon shows that one; everything else falls back to three drawings made in code. The generic
 * images and the finished icons are each cached under a lock of their own. The two caches work
 * together: the generic images keep their cache keys from call to call, and those keys find the
 * finished icon again.
 */
#include "Platform/Workspace/WorkspaceIcons.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/FilePackages.h"
#include "Platform/Workspace/IconFileReader.h"

#include <QCache>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <mutex>

namespace Platform {

namespace {

// The order must stay largest first, because imageOfSize relies on it.
constexpr int GenericSizes[] = { 512, 256, 128, 64, 32, 16 };

// All drawings are made on a 512-unit square and scaled to the image.
void drawFolder(QPainter& painter)
{
    QPainterPath tab;
    tab.addRoundedRect(QRectF(40, 96, 190, 80), 22, 22);
    QPainterPath body;
    body.addRoundedRect(QRectF(40, 136, 432, 300), 28, 28);
    QLinearGradient back(0, 96, 0, 436);
    back.setColorAt(0, QColor(0x5a, 0xa9, 0xe6));
    back.setColorAt(1, QColor(0x2f, 0x7f, 0xc8));
    // The tab and the body overlap, so they are united and filled once as a single outline with
    // one gradient. The front starts at 176, which leaves the tab and the body's strip from 136 to
    // 176 visible behind it.
    painter.fillPath(tab.united(body), back);
    QPainterPath front;
    front.addRoundedRect(QRectF(40, 176, 432, 260), 28, 28);
    QLinearGradient face(0, 176, 0, 436);
    face.setColorAt(0, QColor(0x8c, 0xc8, 0xf5));
    face.setColorAt(1, QColor(0x4a, 0x9c, 0xe0));
    painter.fillPath(front, face);
}

void drawDocument(QPainter& painter)
{
    // The page lacks its upper right corner, cut from (320, 32) to (408, 120); the triangle drawn
    // later on the same points is the folded part.
    QPainterPath page;
    page.moveTo(104, 32);
    page.lineTo(320, 32);
    page.lineTo(408, 120);
    page.lineTo(408, 480);
    page.lineTo(104, 480);
    page.closeSubpath();
    painter.fillPath(page, QColor(0xfa, 0xfa, 0xfa));
    painter.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 8));
    painter.drawPath(page);
    QPainterPath corner;
    corner.moveTo(320, 32);
    corner.lineTo(320, 120);
    corner.lineTo(408, 120);
    corner.closeSubpath();
    painter.fillPath(corner, QColor(0xd8, 0xd8, 0xd8));
    painter.drawPath(corner);
    painter.setPen(QPen(QColor(0xc4, 0xc4, 0xc4), 14, Qt::SolidLine, Qt::RoundCap));
    // Five lines of text, at 200, 250, 300, 350 and 400.
    for (int y = 200; y <= 400; y += 50)
        painter.drawLine(150, y, 362, y);
}

void drawApplication(QPainter& painter)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(48, 48, 416, 416), 92, 92);
    QLinearGradient fill(0, 48, 0, 464);
    fill.setColorAt(0, QColor(0x6b, 0x7b, 0xf0));
    fill.setColorAt(1, QColor(0x34, 0x3f, 0xb8));
    painter.fillPath(tile, fill);
    // A plain "A" of three strokes: the mark of a program, not of any one.
    painter.setPen(QPen(Qt::white, 36, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(256, 128), QPointF(156, 384));
    painter.drawLine(QPointF(256, 128), QPointF(356, 384));
    painter.drawLine(QPointF(190, 300), QPointF(322, 300));
}

QImage drawGeneric(WorkspaceIcons::GenericIcon kind, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawings leave the edges of the square
    // uncovered.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 1/32, so the document's outline of 8 units becomes a quarter of a
    // pixel wide.
    painter.scale(size / 512.0, size / 512.0);
    switch (kind) {
    case WorkspaceIcons::GenericIcon::Folder:
        drawFolder(painter);
        break;
    case WorkspaceIcons::GenericIcon::Document:
        drawDocument(painter);
        break;
    case WorkspaceIcons::GenericIcon::Application:
        drawApplication(painter);
        break;
    }
    return image;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

bool isApplicationName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The size test keeps a bare ".app" from counting as an application.
    return name.size() > 4 && name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

} // namespace

QList<QImage> WorkspaceIcons::genericIconImages(GenericIcon kind)
{
    static std::mutex mutex;
    static std::map<GenericIcon, QList<QImage>> cache;
    // The lock is held while drawing, so a second caller waits for the finished list instead of
    // drawing it again or seeing half of it.
    std::lock_guard lock(mutex);
    QList<QImage>& images = cache[kind];
    if (images.isEmpty()) {
        for (int size : GenericSizes)
            images.append(drawGeneric(kind, size));
    }
    return images;
}

QImage WorkspaceIcons::genericIconImage(GenericIcon kind, int size)
{
    if (size <= 0)
        return {};
    // Drawn anew at the exact size for each call, past the cache, so the result is not a scaled
    // copy of another size.
    return drawGeneric(kind, size);
}

QString WorkspaceIcons::bundleIconFilePath(const QString& bundlePath)
{
    const std::shared_ptr<Bundle> bundle = Bundle::bundleWithPath(bundlePath);
    if (!bundle)
        return {};
    const QVariant value = bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleIconFile"));
    if (value.typeId() != QMetaType::QString)
        return {};
    // A name, never a path: the icon must come from the bundle's Resources.
    const QString name = value.toString();
    if (!isPlainFileName(name))
        return {};
    // "AppIcon" is looked for as "AppIcon.icns" first and then as it stands; "AppIcon.icns" has a
    // suffix and goes straight to the last line.
    if (QFileInfo(name).suffix().isEmpty()) {
        const QString icns = bundle->pathForResource(name, QStringLiteral("icns"));
        if (!icns.isEmpty())
            return icns;
    }
    return bundle->pathForResource(name, QString());
}

QList<QImage> WorkspaceIcons::iconImagesForFile(const QString& path)
{
    // A link shows what it points to.
    const QFileInfo info(path);
    // A link whose target is gone has an empty canonical path and ends with the document icon.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    if (!target.isEmpty() && QFileInfo(target).isDir()) {
        const QString iconFile = bundleIconFilePath(target);
        if (!iconFile.isEmpty()) {
            QList<QImage> images = IconFileReader::imagesOfFile(iconFile);
            // An icon file that yields no images is passed over, and the folder gets a generic
            // icon by its kind.
            if (!images.isEmpty())
                return images;
        }
        // The name is tested before the package check, so an application without a usable icon of
        // its own shows the application's drawing and not the document's.
        if (isApplicationName(target))
            return genericIconImages(GenericIcon::Application);
        if (FilePackages::isFilePackageAtPath(target))
            return genericIconImages(GenericIcon::Document);
        return genericIconImages(GenericIcon::Folder);
    }
    return genericIconImages(GenericIcon::Document);
}

QImage WorkspaceIcons::iconImageForFile(const QString& path, int size)
{
    if (size <= 0)
        return {};
    return imageOfSize(iconImagesForFile(path), size);
}

QImage WorkspaceIcons::imageOfSize(const QList<QImage>& images, int size)
{
    if (size <= 0 || images.isEmpty())
        return {};
    // Largest first: the last one at least as large, else the largest.
    QImage best = images.first();
    // For size 48 the images of 512, 256, 128 and 64 each replace the one before, and 64 is left
    // to be scaled down. For 1024 none is large enough, so the first, 512, is scaled up.
    for (const QImage& image : images) {
        if (image.width() >= size)
            best = image;
    }
    if (best.width() == size && best.height() == size)
        return best;
    // The proportions are kept, so an image that is not square comes out smaller than the size in
    // one direction.
    return best.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QList<QImage> WorkspaceIcons::iconImagesForFileType(const QString& extension)
{
    // Takes both "app" and ".app". Only the type's name counts here; no file is looked at.
    QString type = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    if (type.compare(QLatin1String("app"), Qt::CaseInsensitive) == 0)
        return genericIconImages(GenericIcon::Application);
    return genericIconImages(GenericIcon::Document);
}

QIcon WorkspaceIcons::iconFromImages(const QList<QImage>& images)
{
    // Pixmaps exist only in a GUI process.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    // The icons of the same images are one icon: most files show the
    // generic ones, and converting every size of them for each of
    // thousands of rows took longer than showing the rows.
    QString key;
    // Copies of one QImage share their cache key, while separately made images have different
    // ones. The space keeps the keys 1 and 23 apart from 12 and 3.
    for (const QImage& image : images)
        key += QString::number(image.cacheKey()) + QLatin1Char(' ');
    static QMutex lock;
    static QCache<QString, QIcon> icons(64);
    {
        // The lock is not held while the pixmaps are made, so two callers may build the same icon;
        // the later insert then replaces the earlier one.
        const QMutexLocker locker(&lock);
        if (const QIcon* known = icons.object(key))
            return *known;
    }
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    const QMutexLocker locker(&lock);
    // QCache owns what it is given and may delete it when it makes room, so it gets a copy and the
    // caller keeps an icon of its own. Each entry costs 1, which limits the cache to 64 icons.
    icons.insert(key, new QIcon(icon));
    return icon;
}

QIcon WorkspaceIcons::iconForFile(const QString& path)
{
    return iconFromImages(iconImagesForFile(path));
}

QIcon WorkspaceIcons::iconForFileType(const QString& extension)
{
    return iconFromImages(iconImagesForFileType(extension));
}

QIcon WorkspaceIcons::genericIcon(GenericIcon kind)
{
    return iconFromImages(genericIconImages(kind));
}

// The caller has to say whether the entry was a folder. No icon is read from the bundle, so an
// application that is gone shows the generic drawing.
QIcon WorkspaceIcons::iconForGoneEntry(const QString& path, bool wasFolder)
{
    if (!wasFolder)
        return genericIcon(GenericIcon::Document);
    if (isApplicationName(path))
        return genericIcon(GenericIcon::Application);
    return genericIcon(FilePackages::isFilePackageFolderAtPath(path) ? GenericIcon::Document : GenericIcon::Folder);
}

} // namespace Platform
