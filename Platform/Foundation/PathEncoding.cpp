#include "Platform/Foundation/PathEncoding.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <dirent.h>

namespace Platform {

namespace {

enum class Listing { NoOtherSpelling, OtherSpelling, Missing, CannotTell };

// Whether the folder holds an entry that reads as the name without being
// it.
Listing otherSpellingIn(const QString& folder, const QString& name)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR ? Listing::Missing : Listing::CannotTell;
    const QByteArray exact = QFile::encodeName(name);
    Listing found = Listing::NoOtherSpelling;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (exact != entry->d_name && QFile::decodeName(entry->d_name) == name) {
            found = Listing::OtherSpelling;
            break;
        }
    }
    // A listing cut short by an error has not looked at every name.
    if (found == Listing::NoOtherSpelling && errno != 0)
        found = Listing::CannotTell;
    closedir(dir);
    return found;
}

} // namespace

bool PathEncoding::mayNameAnotherEntry(const QString& path)
{
    // Only text made from bytes that were not UTF-8 carries the mark.
    if (!path.startsWith(QLatin1Char('/')) || !path.contains(QChar::ReplacementCharacter))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString& part : parts) {
        if (part.contains(QChar::ReplacementCharacter)) {
            switch (otherSpellingIn(folder, part)) {
            case Listing::OtherSpelling:
            case Listing::CannotTell:
                return true;
            case Listing::Missing:
                return false;
            case Listing::NoOtherSpelling:
                break;
            }
        }
        folder = folder == QLatin1String("/") ? folder + part : folder + QLatin1Char('/') + part;
    }
    return false;
}

} // namespace Platform
