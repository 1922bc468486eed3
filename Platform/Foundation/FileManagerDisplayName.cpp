// The file manager's display names (declared in FileManager.h).
#include "Platform/Foundation/FileManager.h"

#include "Platform/Foundation/LocalizedStrings.h"
#include "Platform/Foundation/StringsTable.h"

#include <QFileInfo>

namespace Platform {

namespace {

const QString kApplicationExtension = QStringLiteral(".app");
const QString kLocalizedExtension = QStringLiteral(".localized");
// A folder's translations are a small table; anything larger is not read.
constexpr qint64 kMaxTranslationsSize = 256 * 1024;

QString withoutTrailingSlashes(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed;
}

bool endsWithExtension(const QString& name, const QString& extension)
{
    return name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
}

// The folder's translation of its own name, in the first of the user's
// languages that has one.
QString translatedFolderName(const QString& folder, const QString& name)
{
    for (const QString& language : LocalizedStrings::preferredLocalizations()) {
        const QFileInfo table(folder + QStringLiteral("/.localized/") + language + QStringLiteral(".strings"));
        if (!table.isFile() || table.size() > kMaxTranslationsSize)
            continue;
        const QHash<QString, QString> entries = StringsTable::readFile(table.filePath());
        const auto found = entries.constFind(name);
        if (found != entries.cend() && !found->isEmpty())
            return *found;
    }
    return {};
}

} // namespace

QString FileManager::displayNameAtPath(const QString& path) const
{
    const QString trimmed = withoutTrailingSlashes(path);
    const QString name = trimmed.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return trimmed;
    // Only a folder's extension is hidden, so only such a name needs a look
    // at the disk.
    const bool isApplication = endsWithExtension(name, kApplicationExtension);
    const bool isLocalized = endsWithExtension(name, kLocalizedExtension);
    if (!isApplication && !isLocalized)
        return name;
    bool isDirectory = false;
    const bool isFolder = fileExistsAtPath(trimmed, &isDirectory) && isDirectory;
    if (isFolder && isApplication)
        return name.chopped(kApplicationExtension.size());
    if (isFolder && isLocalized) {
        const QString shown = name.chopped(kLocalizedExtension.size());
        const QString translated = translatedFolderName(trimmed, shown);
        return translated.isEmpty() ? shown : translated;
    }
    return name;
}

QString FileManager::displayNameWithoutExtensionAtPath(const QString& path) const
{
    const QString shown = displayNameAtPath(path);
    const QString name = withoutTrailingSlashes(path).section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return shown;
    const QString extension = name.mid(dot);
    if (shown.size() > extension.size() && shown.endsWith(extension))
        return shown.chopped(extension.size());
    return shown;
}

} // namespace Platform
