#include "Platform/Foundation/Bundle.h"

#include "Platform/Foundation/PropertyListCache.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QMutex g_mainMutex;
std::shared_ptr<Bundle> g_mainBundle;

QString executableFilePath()
{
    char buffer[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? QString::fromUtf8(buffer, int(length)) : QString();
}

// Whether a folder entry's name equals the wanted name ignoring case. ASCII
// names are compared byte by byte; any other name goes through Qt's case
// folding, which also matches letters that fold to ASCII ones.
bool nameMatches(const char* entry, QLatin1String wanted)
{
    const size_t length = std::strlen(entry);
    bool ascii = true;
    for (size_t index = 0; index < length && ascii; ++index)
        ascii = static_cast<unsigned char>(entry[index]) < 0x80;
    if (ascii) {
        return length == size_t(wanted.size()) && strncasecmp(entry, wanted.data(), length) == 0;
    }
    return QFile::decodeName(entry).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The entries of a folder named like one of the wanted names ignoring case,
// in the order a case-ignoring listing by name gives; none when the folder
// cannot be listed. One pass over the folder, and no entry is examined:
// folders that are no bundle are asked about by the thousand in a scan.
std::optional<QStringList> entriesNamedLike(const QString& folder, std::initializer_list<QLatin1String> wanted)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    while (const dirent* entry = readdir(dir)) {
        if (std::any_of(
                wanted.begin(), wanted.end(), [entry](QLatin1String name) { return nameMatches(entry->d_name, name); }))
            names << QFile::decodeName(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), [](const QString& left, const QString& right) {
        const int ignoringCase = left.compare(right, Qt::CaseInsensitive);
        return ignoringCase != 0 ? ignoringCase < 0 : left < right;
    });
    return names;
}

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
    for (const QString& entry : candidateNames(listed, name)) {
        const QString candidate = folder + QLatin1Char('/') + entry;
        if (isFileFollowingLinks(candidate))
            return candidate;
    }
    return {};
}

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    const QByteArray wanted = name.toLatin1();
    return findCaseInsensitive(folder, name, entriesNamedLike(folder, { QLatin1String(wanted) }));
}

// A sub-folder whose name matches ignoring case (the exact name preferred);
// empty when there is none.
QString findFolderCaseInsensitive(const QString& folder, const QString& name)
{
    const QByteArray wanted = name.toLatin1();
    for (const QString& entry : candidateNames(entriesNamedLike(folder, { QLatin1String(wanted) }), name)) {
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
        if (macosDir.dirName() == QLatin1String("MacOS")) {
            QDir contents = macosDir;
            if (contents.cdUp() && contents.dirName() == QLatin1String("Contents") && contents.cdUp())
                bundlePath = contents.absolutePath();
        }
        g_mainBundle = std::make_shared<Bundle>(bundlePath);
    }
    return g_mainBundle;
}

void Bundle::setMainBundlePathForTesting(const QString& bundlePath)
{
    QMutexLocker lock(&g_mainMutex);
    g_mainBundle = std::make_shared<Bundle>(bundlePath);
}

std::shared_ptr<Bundle> Bundle::bundleWithPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return nullptr;
    return std::make_shared<Bundle>(QDir::cleanPath(path));
}

QString Bundle::infoPlistPathForBundle(const QString& bundlePath)
{
    if (bundlePath.isEmpty())
        return {};
    const QString contents = QStringLiteral("Contents");
    const QString info = QStringLiteral("Info.plist");
    const std::optional<QStringList> listed
        = entriesNamedLike(bundlePath, { QLatin1String("Contents"), QLatin1String("Info.plist") });
    for (const QString& folder : candidateNames(listed, contents)) {
        const QString path = bundlePath + QLatin1Char('/') + folder;
        if (folder != contents && !isFolderFollowingLinks(path))
            continue;
        const QString found = findCaseInsensitive(path, info);
        if (!found.isEmpty())
            return found;
    }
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
    return QFileInfo(path).isFile() ? path : QString();
}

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
        folders << resources + QLatin1Char('/') + language.section(QLatin1Char('-'), 0, 0) + QStringLiteral(".lproj");
    }
    folders << resources << resources + QStringLiteral("/en.lproj") << resources + QStringLiteral("/Base.lproj");
    for (const QString& folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

} // namespace Platform
