#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

// Icon files as a hostile bundle may carry them, for the readers of every
// icon the program shows.
namespace HostileIcons {

inline QImage solid(int size, QColor color)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline QByteArray pngOf(int side, QColor color)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(solid(side, color));
    return png;
}

// An .ico whose entries all name the same red PNG picture: a few bytes
// more for each further image.
inline QByteArray icoOfOnePicture(int entries, int side)
{
    const QByteArray png = pngOf(side, Qt::red);
    QByteArray ico(6 + 16 * entries, '\0');
    const auto put16 = [&ico](int at, quint16 value) { qToLittleEndian(value, ico.data() + at); };
    const auto put32 = [&ico](int at, quint32 value) { qToLittleEndian(value, ico.data() + at); };
    put16(2, 1); // an icon
    put16(4, quint16(entries));
    for (int i = 0; i < entries; ++i) {
        const int entry = 6 + 16 * i;
        put16(entry + 4, 1); // planes
        put16(entry + 6, 32); // bits per pixel
        put32(entry + 8, quint32(png.size()));
        put32(entry + 12, quint32(ico.size()));
    }
    return ico + png;
}

// An .icns of one small red picture whose table of entries claims two
// gigabytes for it.
inline QByteArray icnsWithAnOversizedTable()
{
    const QByteArray png = pngOf(16, Qt::red);
    const auto block = [](const char* type, quint32 length) {
        QByteArray header(type, 4);
        header.resize(8);
        qToBigEndian(length, header.data() + 4);
        return header;
    };
    const QByteArray body = block("TOC ", 16) + block("ic04", 0x7ffffff0) + block("ic04", 8 + png.size()) + png;
    return block("icns", 8 + body.size()) + body;
}

} // namespace HostileIcons
