/*
 * Locates the parts of a bundle folder and answers from its Info.plist. The constructor reads that
 * file once into m_info, while the path lookups go to the file system at each call. They match
 * folder names ignoring case by taking the spellings a folder lists, exact one first, and testing
 * each on disk. One instance for the running program is built on demand and shared under a mutex.
 */
#include "Platform/Foundation/Bundle.h"

#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Foundation/PropertyListCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>

#include <climits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Guards g_mainBundle, which is built on first use and can be replaced by tests.
QMutex g_mainMutex;
std::shared_ptr<Bundle> g_mainBundle;

QString executableFilePath()
{
    char buffer[PATH_MAX] = {};
    // readlink writes no terminating zero, so the length it returns sets the end of the text; a
    // failure gives -1 and so an empty path.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? QString::fromUtf8(buffer, int(length)) : QString();
}

// stat looks through links: a link to a regular file counts, a dangling link does not.
bool isFileFollowingLinks(const QString& path)
{
    struct stat info { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolderFollowingLinks(const QString& path)
{
    struct stat info { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names to try for one wanted name: the exact name first, then the
// other spellings listed. A folder that cannot be listed is still asked for
// the exact name.
QStringList candidateNames(const std::optional<QStringList>& listed, const QString& name)
{
    // If the listing holds "CONTENTS" and "contents" but the wanted name is "Contents", the result
    // is those two in listing order. The exact name is left out, as a readable listing without it
    // shows that it is not there.
    QStringList names;
    if (!listed || listed->contains(name))
        names << name;
    if (listed) {
        for (const QString& entry : *listed) {
            if (entry != name && entry.compare(name, Qt::CaseInsensitive) == 0)
                names << entry;
        }
    }
    return names;
}

// A regular file in the folder whose name matches ignoring case (a link is
// followed); the exact name is preferred. Only regular files: a pipe or
// device named like the file would block or feed the reader endless data.
QString findCaseInsensitive(const QString& folder, const QString& name, const std::optional<QStringList>& listed)
{
    // Goes on past a spelling that is no regular file, so a folder with the exact name does not
    // hide a file spelled otherwise.
    for (const QString& entry : candidateNames(listed, name)) {
        const QString candidate = folder + QLatin1Char('/') + entry;
        if (isFileFollowingLinks(candidate))
            return candidate;
    }
    return {};
}

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    return findCaseInsensitive(folder, name, BundleFolderNames::entriesOf(folder));
}

// A sub-folder whose name matches ignoring case (the exact name preferred);
// empty when there is none.
QString findFolderCaseInsensitive(const QString& folder, const QString& name)
{
    for (const QString& entry : candidateNames(BundleFolderNames::entriesOf(folder), name)) {
        const QString candidate = folder + QLatin1Char('/') + entry;
        if (isFolderFollowingLinks(candidate))
            return candidate;
    }
    return {};
}

// The bundle's Contents folder, whatever the case of its name; empty for a
// flat bundle.
QString contentsFolder(const QString& bundlePath)
{
    return findFolderCaseInsensitive(bundlePath, QStringLiteral("Contents"));
}

} // namespace

// Without a readable Info.plist m_info stays empty and the object is still usable: the identifier
// and the executable path come back empty.
Bundle::Bundle(QString path)
    : m_path(std::move(path))
{
    const QString infoPath = infoPlistPathForBundle(m_path);
    if (!infoPath.isEmpty()) {
        auto value = PropertyListCache::readFile(infoPath);
        if (value)
            m_info = value->toMap();
    }
}

std::shared_ptr<Bundle> Bundle::mainBundle()
{
    QMutexLocker lock(&g_mainMutex);
    if (!g_mainBundle) {
        const QString exe = executableFilePath();
        QDir macosDir = QFileInfo(exe).dir();
        QString bundlePath = macosDir.absolutePath();
        // An executable at /opt/Some.app/Contents/MacOS/Some gives /opt/Some.app, while
        // /usr/bin/some gives /usr/bin. Both folder names must match exactly here, case included.
        if (macosDir.dirName() == QLatin1String("MacOS")) {
            QDir contents = macosDir;
            if (contents.cdUp() && contents.dirName() == QLatin1String("Contents") && contents.cdUp())
                bundlePath = contents.absolutePath();
        }
        g_mainBundle = std::make_shared<Bundle>(bundlePath);
    }
    return g_mainBundle;
}

// Code that already holds the earlier main bundle keeps it alive through its own pointer; later
// calls of mainBundle() get the new one.
void Bundle::setMainBundlePathForTesting(const QString& bundlePath)
{
    QMutexLocker lock(&g_mainMutex);
    g_mainBundle = std::make_shared<Bundle>(bundlePath);
}

std::shared_ptr<Bundle> Bundle::bundleWithPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return nullptr;
    // cleanPath drops a trailing slash and resolves "." and ".." in the text, so that paths built
    // by appending "/" and a name stay well formed.
    return std::make_shared<Bundle>(QDir::cleanPath(path));
}

QString Bundle::infoPlistPathForBundle(const QString& bundlePath)
{
    if (bundlePath.isEmpty())
        return {};
    const QString contents = QStringLiteral("Contents");
    const QString info = QStringLiteral("Info.plist");
    const std::optional<QStringList> listed = BundleFolderNames::entriesOf(bundlePath);
    for (const QString& folder : candidateNames(listed, contents)) {
        const QString path = bundlePath + QLatin1Char('/') + folder;
        // The exact spelling needs no folder test: the search below accepts only a regular file
        // inside it and finds nothing if it is no folder.
        if (folder != contents && !isFolderFollowingLinks(path))
            continue;
        const QString found = findCaseInsensitive(path, info);
        if (!found.isEmpty())
            return found;
    }
    // Reached when no spelling of Contents held the file, so a flat Info.plist never wins over one
    // in Contents. The listing made above is used again.
    return findCaseInsensitive(bundlePath, info, listed);
}

QString Bundle::contentsInfoPlistPathForBundle(const QString& bundlePath)
{
    if (bundlePath.isEmpty())
        return {};
    const QString exact = bundlePath + QStringLiteral("/Contents/Info.plist");
    const QFileInfo exactInfo(exact);
    if (exactInfo.isFile() && !exactInfo.isSymLink())
        return exact;
    const QDir bundle(bundlePath);
    // Needed when the exact path gave no plain file. If two folders match, such as "contents" and
    // "CONTENTS", the second is tried when the first holds no matching file.
    const QStringList folders = bundle.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& folder : folders) {
        if (folder.compare(QLatin1String("Contents"), Qt::CaseInsensitive) != 0)
            continue;
        const QDir contents(bundle.filePath(folder));
        for (const QString& name : contents.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            if (name.compare(QLatin1String("Info.plist"), Qt::CaseInsensitive) == 0)
                return contents.filePath(name);
        }
    }
    return {};
}

QString Bundle::bundleIdentifier() const
{
    return m_info.value(QStringLiteral("CFBundleIdentifier")).toString();
}

// A key the Info.plist lacks gives an invalid QVariant.
QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    return m_info.value(key);
}

QString Bundle::executablePath() const
{
    const QString name = m_info.value(QStringLiteral("CFBundleExecutable")).toString();
    if (name.isEmpty())
        return {};
    // A name from the Info.plist must stay inside the bundle.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    const QString contents = contentsFolder(m_path);
    const QString macos = contents.isEmpty() ? QString() : findFolderCaseInsensitive(contents, QStringLiteral("MacOS"));
    if (macos.isEmpty())
        return {};
    const QString path = macos + QLatin1Char('/') + name;
    // The file name must match the Info.plist exactly; only the folders above it are matched
    // ignoring case.
    return QFileInfo(path).isFile() ? path : QString();
}

// Falls back to the bundle folder itself, so the result is not empty for a flat bundle or one
// without a Resources folder.
QString Bundle::resourcePath() const
{
    const QString contents = contentsFolder(m_path);
    const QString resources
        = contents.isEmpty() ? QString() : findFolderCaseInsensitive(contents, QStringLiteral("Resources"));
    return resources.isEmpty() ? m_path : resources;
}

QString Bundle::pathForResource(const QString& name, const QString& extension) const
{
    if (name.isEmpty())
        return {};
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    const QString resources = resourcePath();
    QStringList folders;
    for (const QString& language : QLocale().uiLanguages()) {
        folders << resources + QLatin1Char('/') + language + QStringLiteral(".lproj");
        // For "de-AT" the folders are de-AT.lproj and then de.lproj. A language without a hyphen
        // adds the same folder twice, which only repeats a failed look.
        folders << resources + QLatin1Char('/') + language.section(QLatin1Char('-'), 0, 0) + QStringLiteral(".lproj");
    }
    // The order decides which copy wins: a file directly in the resources folder comes before the
    // English and Base ones, unless English is among the user's languages.
    folders << resources << resources + QStringLiteral("/en.lproj") << resources + QStringLiteral("/Base.lproj");
    for (const QString& folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + fileName;
        // exists() follows links and denies a dangling one; the second test accepts the link
        // itself.
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

} // namespace Platform
