#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace Platform {

// What the preview panel shows of one file: its picture, the start of its
// text, or its icon with its kind and size. Any file can be previewed, so
// reading is bounded: a picture larger than MaxImagePixels is not decoded,
// a text shows at most its first MaxTextBytes, and only regular files are
// opened (a pipe or a device would block or never end).
struct PreviewContent {
    enum class Kind { None, Image, Text, Icon };

    static constexpr qint64 MaxTextBytes = 64 * 1024;
    static constexpr qint64 MaxImagePixels = 40'000'000;
    // Pictures are scaled to fit a square of this side.
    static constexpr int MaxImageSide = 1024;
    static constexpr int IconSide = 256;

    Kind kind = Kind::None;
    QImage image; // the picture, or the icon
    QString text; // the start of a text file
    bool truncated = false; // the file's text goes on past `text`
    QString facts; // kind and size, under an icon

    // None for a path that does not exist.
    static PreviewContent forPath(const QString& path);
    // The preview of a file's bytes (the whole file, or its start when
    // `truncated`); the name chooses the icon when neither a picture nor a
    // text is found.
    static PreviewContent fromData(const QByteArray& data, const QString& fileName, bool truncated = false);

private:
    static PreviewContent imageFrom(QImage image);
    static bool decodeText(const QByteArray& data, bool truncated, QString* text);
};

} // namespace Platform
