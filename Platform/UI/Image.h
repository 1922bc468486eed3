#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

namespace Platform {

// An image of the application's resources, looked up by name as the Mac's
// named images are: "<name>.svg" or "<name>.png" in the main bundle's
// Resources folder. SVG images are drawn at any size without blur. An
// image may carry cap insets (the root element's "data-cap-insets", four
// numbers: top, left, bottom, right, in points): drawn into a larger
// rectangle, its corners keep their size and only the middle stretches,
// as a sliced asset does. A default-constructed image is "none".
class Image {
public:
    Image() = default;

    // The named image, or none when the bundle has no such resource. Named
    // images are read once and kept.
    static Image named(const QString& name);
    // Reads the named images on a thread of their own, in that order, and
    // keeps them: what a window about to be made asks for first. Whoever
    // asks for a name meanwhile reads it if it is not kept yet; each name
    // has one image whoever read it first.
    static void readNamedAhead(const QStringList& names);
    static Image fromFile(const QString& path);
    static Image fromImage(const QImage& image);
    // Forgets the named images read so far (tests that replace resources).
    static void clearNamedCache();

    bool isNull() const { return !m_data; }
    explicit operator bool() const { return !isNull(); }

    // The name it was looked up by; empty for other images.
    QString name() const;
    // Its size in points; a copy may be given another size (an icon shown
    // at 44 x 44), which changes only how large it is drawn by default.
    QSizeF size() const;
    void setSize(const QSizeF& size) { m_size = size; }
    QMarginsF capInsets() const;

    // Drawn at `size` points for a device pixel ratio.
    QPixmap pixmap(const QSizeF& size, qreal devicePixelRatio = 1.0) const;
    QImage image(const QSizeF& size, qreal devicePixelRatio = 1.0) const;
    // Draws into the rectangle, stretched, keeping the cap insets.
    void draw(QPainter& painter, const QRectF& target, qreal opacity = 1.0) const;

    // Two images are the same when they share their source.
    bool operator==(const Image& other) const { return m_data == other.m_data; }
    bool operator!=(const Image& other) const { return !(*this == other); }

private:
    struct Data;
    static Image readFile(const QString& path, const QString& name);
    void drawStretched(QPainter& painter, const QRectF& target) const;

    std::shared_ptr<const Data> m_data;
    QSizeF m_size;
};

} // namespace Platform
