#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

namespace Platform {

// Tests on paths as text, the way the program compares paths.
class PathText {
public:
    // The path without trailing "/" ("/" itself stays).
    static QString withoutTrailingSlashes(QString path)
    {
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }

    // The path is the folder or lies below it ("/" holds every absolute path).
    static bool isSameOrInside(const QString& path, const QString& folder)
    {
        if (path == folder)
            return true;
        if (folder == QLatin1String("/"))
            return path.startsWith(QLatin1Char('/'));
        return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
    }

    // The entry of the name in the folder ("/" + name in the root), made in
    // one allocation: a removal makes a few for every file.
    static QString childPath(QStringView folder, QStringView name)
    {
        const bool root = folder == QLatin1String("/");
        QString path;
        path.reserve((root ? 0 : folder.size()) + 1 + name.size());
        if (!root)
            path.append(folder);
        path.append(QLatin1Char('/'));
        path.append(name);
        return path;
    }

    // The bytes the kernel is given for a path or a name: those of
    // QFile::encodeName (encodedName) or of toUtf8 (utf8). Text of plain
    // ASCII, which nearly every path is, is narrowed in one pass, the same
    // bytes in both; other text takes the general converter. A removal
    // encodes several names and paths of every item, and the converter
    // costs several times as much.
    static QByteArray encodedName(QStringView text)
    {
        QByteArray bytes;
        return narrowedAscii(text, bytes) ? bytes : QFile::encodeName(text.toString());
    }
    static QByteArray utf8(QStringView text)
    {
        QByteArray bytes;
        return narrowedAscii(text, bytes) ? bytes : text.toUtf8();
    }

private:
    // False (and the bytes unfinished) for text that is not plain ASCII.
    static bool narrowedAscii(QStringView text, QByteArray& bytes)
    {
        bytes = QByteArray(text.size(), Qt::Uninitialized);
        char* out = bytes.data();
        char16_t wide = 0;
        for (const QChar character : text) {
            const char16_t unit = character.unicode();
            wide |= unit;
            *out++ = char(unit);
        }
        return wide < 0x80;
    }
};

} // namespace Platform
