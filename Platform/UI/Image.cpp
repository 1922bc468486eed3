/*
 * Loads SVG and bitmap pictures, keeps the named ones in a table for the whole process and paints
 * them, in nine pieces when they have cap insets. Copies of an image share one Data and compare by
 * it, while the size set by setSize belongs to each copy. A pixmap is made from image(), which
 * paints through draw(), and draw() leaves each placement to drawStretched(). The table has one
 * lock, and each Data has another for its SVG renderer.
 */
#include "Platform/UI/Image.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <mutex>

namespace Platform {

// The source that copies share. Either svg or bitmap is filled, and drawStretched chooses by
// whether svg is empty. Images hold it as const, so the renderer, made at the first draw, has to
// be mutable.
struct Image::Data {
    QString name;
    QByteArray svg;
    QImage bitmap;
    QSizeF size;
    QMarginsF capInsets;
    // Parsed once; a renderer serves one painter at a time.
    mutable std::mutex rendererLock;
    mutable std::unique_ptr<QSvgRenderer> renderer;
};

namespace {

// Guards namedImages(); it is not held while a file is read.
std::mutex g_namedLock;
QHash<QString, Image>& namedImages()
{
    static QHash<QString, Image> images;
    return images;
}

// The cap insets an SVG's root element declares, if any.
QMarginsF capInsetsOfSvg(const QByteArray& svg)
{
    // Only the root element counts: the loop passes over what precedes it and returns at the first
    // start element. Malformed XML ends the loop as well, and gives no insets.
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringList values = reader.attributes()
                                       .value(QStringLiteral("data-cap-insets"))
                                       .toString()
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A missing attribute splits into an empty list and so also ends here.
        if (values.size() != 4)
            return {};
        // The attribute's order differs from QMarginsF's (left, top, right, bottom): "10 20 30 40"
        // becomes QMarginsF(20, 10, 40, 30).
        double v[4] = {};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = values[i].toDouble(&ok);
            if (!ok || v[i] < 0)
                return {};
        }
        // top, left, bottom, right
        return QMarginsF(v[1], v[0], v[3], v[2]);
    }
    return {};
}

} // namespace

Image Image::named(const QString& name)
{
    if (name.isEmpty())
        return {};
    {
        std::lock_guard lock(g_namedLock);
        auto found = namedImages().constFind(name);
        if (found != namedImages().constEnd())
            return *found;
    }
    const auto bundle = Bundle::mainBundle();
    QString path;
    // SVG is asked for first, so it wins when both files exist.
    for (const char* extension : { "svg", "png" }) {
        path = bundle->pathForResource(name, QString::fromLatin1(extension));
        if (!path.isEmpty())
            break;
    }
    Image image = path.isEmpty() ? Image() : readFile(path, name);
    // A failure is not kept, so the next request for the name searches the bundle again.
    if (image.isNull())
        return {};
    // Another thread may have read it meanwhile: the first one kept is the
    // image of the name (images compare by their source).
    std::lock_guard lock(g_namedLock);
    auto kept = namedImages().constFind(name);
    if (kept == namedImages().constEnd())
        kept = namedImages().insert(name, image);
    return *kept;
}

void Image::readNamedAhead(const QStringList& names)
{
    if (names.isEmpty())
        return;
    // The block has its own copy of the list, as it may run after the caller's is gone. The images
    // returned are dropped; what matters is the table entry each call leaves.
    DispatchQueue::createSerial(QStringLiteral("com.oruvex.images.ahead"))->async([names] {
        for (const QString& name : names)
            named(name);
    });
}

Image Image::fromFile(const QString& path)
{
    // With no name and no table entry, reading the same path twice gives two images that compare
    // unequal.
    return readFile(path, QString());
}

Image Image::readFile(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto data = std::make_shared<Data>();
    data->name = name;
    // The extension alone decides how the content is read.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        data->svg = file.readAll();
        // This renderer only validates and measures; drawStretched makes the one that paints.
        QSvgRenderer renderer(data->svg);
        if (!renderer.isValid())
            return {};
        data->size = renderer.viewBoxF().size();
        data->capInsets = capInsetsOfSvg(data->svg);
    } else {
        data->bitmap.load(&file, nullptr);
        if (data->bitmap.isNull())
            return {};
        // Pixels become points: 88 x 88 pixels at a ratio of 2 are 44 x 44 points.
        data->size = QSizeF(data->bitmap.size()) / data->bitmap.devicePixelRatio();
    }
    Image image;
    image.m_data = std::move(data);
    image.m_size = image.m_data->size;
    return image;
}

Image Image::fromImage(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    auto data = std::make_shared<Data>();
    data->bitmap = bitmap;
    data->size = QSizeF(bitmap.size()) / bitmap.devicePixelRatio();
    Image image;
    image.m_data = std::move(data);
    image.m_size = image.m_data->size;
    return image;
}

void Image::clearNamedCache()
{
    // Images already handed out keep their Data. A name read again afterwards gives an image
    // unequal to those.
    std::lock_guard lock(g_namedLock);
    namedImages().clear();
}

QString Image::name() const
{
    return m_data ? m_data->name : QString();
}

QSizeF Image::size() const
{
    return m_data ? m_size : QSizeF();
}

QMarginsF Image::capInsets() const
{
    return m_data ? m_data->capInsets : QMarginsF();
}

QImage Image::image(const QSizeF& size, qreal devicePixelRatio) const
{
    if (!m_data || size.isEmpty())
        return {};
    // Rounded up so that a fractional edge keeps its pixel: 10.5 points at a ratio of 1.5 are
    // 15.75, so 16 pixels.
    const QSize pixels(
        int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, which would show through wherever the picture is
    // transparent.
    result.fill(Qt::transparent);
    // Set before the painter is made, so that painting below is in points.
    result.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return result;
}

QPixmap Image::pixmap(const QSizeF& size, qreal devicePixelRatio) const
{
    return QPixmap::fromImage(image(size, devicePixelRatio));
}

void Image::draw(QPainter& painter, const QRectF& target, qreal opacity) const
{
    if (!m_data || target.isEmpty())
        return;
    painter.save();
    // Multiplied with the painter's own opacity, so nested fades add up: 0.5 within 0.5 draws at
    // 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    const QMarginsF insets = m_data->capInsets;
    if (insets.isNull()) {
        drawStretched(painter, target);
        painter.restore();
        return;
    }
    // Nine pieces: the corners at their own size, the edges stretched along
    // one direction, the middle along both. The source is drawn once at the
    // target size per piece, clipped to it, so SVG edges stay sharp.
    const QSizeF natural = m_data->size;
    // Halving keeps opposite corners from overlapping: insets of 10 in a target 12 wide become 6
    // and 6, and the middle column is empty.
    const double left = std::min(insets.left(), target.width() / 2);
    const double right = std::min(insets.right(), target.width() / 2);
    const double top = std::min(insets.top(), target.height() / 2);
    const double bottom = std::min(insets.bottom(), target.height() / 2);
    // The source is cut by the file's own size and full insets; setSize has no effect here.
    const double srcX[4] = { 0, insets.left(), natural.width() - insets.right(), natural.width() };
    const double srcY[4] = { 0, insets.top(), natural.height() - insets.bottom(), natural.height() };
    const double dstX[4] = { target.left(), target.left() + left, target.right() - right, target.right() };
    const double dstY[4] = { target.top(), target.top() + top, target.bottom() - bottom, target.bottom() };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF source(QPointF(srcX[column], srcY[row]), QPointF(srcX[column + 1], srcY[row + 1]));
            const QRectF piece(QPointF(dstX[column], dstY[row]), QPointF(dstX[column + 1], dstY[row + 1]));
            // Skipping empty pieces also keeps the divisions below from dividing by zero.
            if (source.isEmpty() || piece.isEmpty())
                continue;
            // The whole image placed so that `source` lands on `piece`.
            const double sx = piece.width() / source.width();
            // For an image 30 wide with insets of 10, drawn 100 wide from 0, the middle column
            // maps 10..20 onto 10..90: sx is 8, and the whole is 240 wide starting at -70.
            const double sy = piece.height() / source.height();
            const QRectF whole(piece.left() - source.left() * sx, piece.top() - source.top() * sy, natural.width() * sx,
                natural.height() * sy);
            // Saved for each piece, since clips intersect and the next piece would otherwise be
            // cut by this one.
            painter.save();
            painter.setClipRect(piece, Qt::IntersectClip);
            drawStretched(painter, whole);
            painter.restore();
        }
    }
    painter.restore();
}

void Image::drawStretched(QPainter& painter, const QRectF& target) const
{
    if (!m_data->svg.isEmpty()) {
        // Held until the render is done, so threads drawing the same SVG take turns.
        std::lock_guard lock(m_data->rendererLock);
        if (!m_data->renderer) {
            m_data->renderer = std::make_unique<QSvgRenderer>(m_data->svg);
            // The target must be filled both ways, as the pieces scale differently across and
            // down.
            m_data->renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
        }
        m_data->renderer->render(&painter, target);
        return;
    }
    painter.drawImage(target, m_data->bitmap);
}

} // namespace Platform
