// gifmaker — draws the animated pictures of the main window's panes and
// writes them as GIF files: the scanning pane's magnifier passing over
// applications, and the empty-selection pane's arrow towards the list.
//
//     gifmaker OUTPUT_FOLDER
//
// writes "mondrake_AppStore_movie3_resized.gif", its "@2x" form,
// "Comp-1_2.gif" and "Comp-1_2@2x.gif".
#include "GifEncoder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kBlue(0x5e, 0x73, 0xa3);
const QColor kLightBlue(0x8c, 0x9c, 0xc2);
const QColor kTile(0xe6, 0xea, 0xf4);

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QImage canvas(int size, double scale)
{
    QImage image(int(size * scale), int(size * scale), QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// A magnifier circling over a grid of nine applications; those under it
// light up.
QImage scanningFrame(int frame, int frames, double scale)
{
    constexpr int size = 260;
    QImage image = canvas(size, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const double angle = 2 * kPi * frame / frames;
    const QPointF glass(size / 2.0 + 52 * std::cos(angle), size / 2.0 + 52 * std::sin(angle));
    constexpr double tile = 52;
    constexpr double gap = 16;
    const double origin = (size - 3 * tile - 2 * gap) / 2.0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF rect(origin + column * (tile + gap), origin + row * (tile + gap), tile, tile);
            const double distance = std::hypot(rect.center().x() - glass.x(), rect.center().y() - glass.y());
            const double light = 1.0 - distance / 70.0;
            painter.setPen(Qt::NoPen);
            painter.setBrush(mix(kTile, kLightBlue, light));
            painter.drawRoundedRect(rect, 12, 12);
            painter.setBrush(mix(QColor(Qt::white), kTile, 0.3));
            painter.drawRoundedRect(rect.adjusted(15, 15, -15, -15), 5, 5);
        }
    }
    // The magnifier: a lens with a light fill, a rim and a handle.
    QPen rim(kBlue, 7);
    rim.setCapStyle(Qt::RoundCap);
    painter.setPen(rim);
    painter.setBrush(QColor(255, 255, 255, 110));
    painter.drawEllipse(glass, 30, 30);
    const QPointF handleStart = glass + QPointF(21.5, 21.5);
    QPen handle(kBlue, 12);
    handle.setCapStyle(Qt::RoundCap);
    painter.setPen(handle);
    painter.drawLine(handleStart, handleStart + QPointF(24, 24));
    return image;
}

// An arrow pointing left, to the list, that springs towards it twice and
// rests; the first frame is its resting place.
QImage arrowFrame(int frame, int frames, double scale)
{
    constexpr int width = 120;
    constexpr int height = 60;
    QImage image(int(width * scale), int(height * scale), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const double t = double(frame) / frames;
    const double offset = t < 0.8 ? -22 * std::abs(std::sin(t / 0.8 * 2 * kPi)) : 0;
    QPainterPath arrow;
    arrow.moveTo(30 + offset, height / 2.0);
    arrow.lineTo(56 + offset, height / 2.0 - 20);
    arrow.lineTo(56 + offset, height / 2.0 - 8);
    arrow.lineTo(98 + offset, height / 2.0 - 8);
    arrow.lineTo(98 + offset, height / 2.0 + 8);
    arrow.lineTo(56 + offset, height / 2.0 + 8);
    arrow.lineTo(56 + offset, height / 2.0 + 20);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLightBlue);
    painter.drawPath(arrow);
    return image;
}

bool write(const QString& path, QImage (*draw)(int, int, double), int frames, int delay, double scale)
{
    QList<GifEncoder::Frame> list;
    for (int i = 0; i < frames; ++i)
        list.append({ draw(i, frames, scale), delay });
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(GifEncoder::encode(list)) > 0 && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gifmaker OUTPUT_FOLDER\n");
        return 64;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const bool written = write(folder + "mondrake_AppStore_movie3_resized.gif", scanningFrame, 36, 5, 1)
        && write(folder + "mondrake_AppStore_movie3_resized@2x.gif", scanningFrame, 36, 5, 2)
        && write(folder + "Comp-1_2.gif", arrowFrame, 30, 5, 1) && write(folder + "Comp-1_2@2x.gif", arrowFrame, 30, 5, 2);
    if (!written) {
        std::fprintf(stderr, "gifmaker: cannot write into %s\n", argv[1]);
        return 73;
    }
    return 0;
}
