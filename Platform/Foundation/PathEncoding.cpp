#include "Platform/Foundation/PathEncoding.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace Platform {

namespace {

bool existsAsSpelled(const QString& path)
{
    struct stat st { };
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The folder holds an entry that decodes to the name without being it.
bool holdsMisspelledEntry(const QString& folder, const QString& name)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const QByteArray exact = QFile::encodeName(name);
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (exact != entry->d_name && QFile::decodeName(entry->d_name) == name) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

bool PathEncoding::isUnreachableSpelling(const QString& path)
{
    // Only text made from bytes that were not UTF-8 carries the mark.
    if (!path.startsWith(QLatin1Char('/')) || !path.contains(QChar::ReplacementCharacter) || existsAsSpelled(path))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString& part : parts) {
        const QString next = folder == QLatin1String("/") ? folder + part : folder + QLatin1Char('/') + part;
        if (!existsAsSpelled(next))
            return part.contains(QChar::ReplacementCharacter) && holdsMisspelledEntry(folder, part);
        folder = next;
    }
    return false;
}

} // namespace Platform
