#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>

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

    // The bytes of utf8() for one call of the kernel, ending in a NUL. A
    // text of plain ASCII that fits is narrowed into the object itself,
    // without an allocation: a removal hands each item's path or name to
    // the kernel several times. Any other text takes utf8().
    class Utf8ForCall {
    public:
        explicit Utf8ForCall(QStringView text)
        {
            if (text.size() < kRoom && narrowedAscii(text, m_room)) {
                m_room[text.size()] = '\0';
                m_data = m_room;
                return;
            }
            m_bytes = utf8(text);
            m_data = m_bytes.constData();
        }
        Utf8ForCall(const Utf8ForCall&) = delete;
        Utf8ForCall& operator=(const Utf8ForCall&) = delete;

        const char* constData() const { return m_data; }

    private:
        static constexpr qsizetype kRoom = 1024;
        char m_room[kRoom];
        QByteArray m_bytes;
        const char* m_data = nullptr;
    };

    // A hash of a path for the program's own tables, which compare the
    // paths themselves where hashes meet (or take a meeting only as a
    // reason to do less): four characters a step, a few times cheaper
    // than qHash for the long paths a removal looks up several times each.
    static std::size_t hashOf(QStringView text)
    {
        const char16_t* data = text.utf16();
        const std::size_t size = std::size_t(text.size());
        uint64_t hash = 0x9E3779B97F4A7C15ULL ^ size;
        std::size_t at = 0;
        for (; at + 4 <= size; at += 4) {
            uint64_t chunk;
            std::memcpy(&chunk, data + at, sizeof chunk);
            hash = (hash ^ chunk) * 0xFF51AFD7ED558CCDULL;
            hash ^= hash >> 32;
        }
        uint64_t rest = 0;
        if (at < size)
            std::memcpy(&rest, data + at, (size - at) * sizeof(char16_t));
        hash = (hash ^ rest) * 0xC4CEB9FE1A85EC53ULL;
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 29;
        return std::size_t(hash);
    }

private:
    // False (and the bytes unfinished) for text that is not plain ASCII.
    static bool narrowedAscii(QStringView text, QByteArray& bytes)
    {
        bytes = QByteArray(text.size(), Qt::Uninitialized);
        return narrowedAscii(text, bytes.data());
    }
    // The same into room for the text's size.
    static bool narrowedAscii(QStringView text, char* out)
    {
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
