// iconmaker — draws a bundle's icon file from one of our SVG images:
//
//   iconmaker <image.svg> <icon.icns>
//
// The file holds the image as PNG at every size a bundle's icon is shown
// at, from 16 to 1024 pixels, each under the type that names that size.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdint>

namespace {

struct Entry {
    const char* type;
    int size;
};

// The PNG entry types of an icon file, by pixel size.
constexpr Entry kEntries[] = {
    { "icp4", 16 },
    { "icp5", 32 },
    { "icp6", 64 },
    { "ic07", 128 },
    { "ic08", 256 },
    { "ic09", 512 },
    { "ic10", 1024 },
};

void appendBigEndian(QByteArray& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

QByteArray pngOf(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: iconmaker <image.svg> <icon.icns>\n";
        return 64;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        err << "iconmaker: " << argv[1] << " is no SVG image\n";
        return 1;
    }
    QByteArray body;
    for (const Entry& entry : kEntries) {
        const QByteArray png = pngOf(renderer, entry.size);
        if (png.isEmpty()) {
            err << "iconmaker: cannot draw the " << entry.size << " pixel image\n";
            return 1;
        }
        body.append(entry.type, 4);
        appendBigEndian(body, uint32_t(8 + png.size()));
        body.append(png);
    }
    QByteArray file("icns");
    appendBigEndian(file, uint32_t(8 + body.size()));
    file.append(body);
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        err << "iconmaker: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
