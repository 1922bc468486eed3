#include "Model/Removal/UnifiedEmptyFolderRemover.h"

#include "Core/FileItem.h"
#include "Core/ScanLocationManager.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"
#include "Model/Removal/EmptyFolderRemoveItem.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileAccess.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/PathEncoding.h"
#include "Platform/Foundation/PathText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// "Application Support" of APP_DEPENDENCY_GROUP_TYPE.
constexpr int32_t kApplicationSupportGroupType = 3;

// Names that do not keep a folder from counting as empty: the file
// browser's view settings and a custom folder icon.
bool isIgnorableName(const char* name)
{
    return std::strcmp(name, ".DS_Store") == 0 || std::strcmp(name, "Icon?") == 0 || std::strcmp(name, "Icon\r") == 0;
}

class Directory {
public:
    explicit Directory(int fd)
        : m_dir(fd >= 0 ? fdopendir(fd) : nullptr)
    {
        if (fd >= 0 && !m_dir)
            ::close(fd);
    }
    ~Directory()
    {
        if (m_dir)
            closedir(m_dir);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    DIR* get() const { return m_dir; }

private:
    DIR* m_dir;
};

// The entries of an open folder; none when the listing fails half-way.
std::optional<std::vector<std::string>> entriesOf(DIR* dir)
{
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    if (errno != 0)
        return std::nullopt;
    return names;
}

// Every entry may go with the folder: an ignorable name on something that
// is not a folder itself.
bool holdsOnlyIgnorableFiles(int folderFd, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        struct stat st { };
        if (!isIgnorableName(name.c_str()) || fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// The folder is the location or holds it, compared without case as the
// Mac's file system does.
bool encloses(const QString& folder, const QString& location)
{
    return Platform::PathText::isSameOrInside(location.toCaseFolded(), folder.toCaseFolded());
}

int openFolder(int parentFd, const char* name)
{
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool hasIdentity(int fd, const Platform::FileReference::Identity& identity)
{
    struct stat st { };
    return fstat(fd, &st) == 0 && uint64_t(st.st_dev) == identity.device && uint64_t(st.st_ino) == identity.inode;
}

// The folder's place and identities now are those examined.
bool isWhereExamined(const QString& path, const Platform::ExaminedPlace& examined)
{
    const Platform::ExaminedPlace now = Platform::ExaminedPlace::examine(path);
    return examined.entryFound && now.entryFound && !examined.realFolder.isNull()
        && now.realFolder == examined.realFolder && now.folder == examined.folder && now.entry == examined.entry;
}

} // namespace

UnifiedEmptyFolderRemover::UnifiedEmptyFolderRemover(std::optional<QStringList> folders, Places places)
    : m_folders(std::move(folders))
    , m_places(std::move(places))
{
}

std::shared_ptr<UnifiedEmptyFolderRemover> UnifiedEmptyFolderRemover::initWithFolders(
    std::optional<QStringList> folders, Places places)
{
    return std::make_shared<UnifiedEmptyFolderRemover>(std::move(folders), std::move(places));
}

UnifiedEmptyFolderRemover::Places UnifiedEmptyFolderRemover::examine(const QStringList& folders)
{
    Places places;
    for (const QString& folder : folders)
        places.insert(
            folder, std::make_shared<const Platform::ExaminedPlace>(Platform::ExaminedPlace::examine(folder)));
    return places;
}

bool UnifiedEmptyFolderRemover::isProtectedFolder(const QString& path)
{
    // A name whose bytes are not UTF-8 may read as another folder's name.
    if (!DependencyPathPolicy::isWellFormedAbsolutePath(path) || DependencyPathPolicy::isOrEnclosesProtectedFolder(path)
        || !UnifiedFileRemover::isRemovablePath(path) || Platform::PathEncoding::mayNameAnotherEntry(path))
        return true;
    // A link on the way of the folder or of a location makes the same
    // folder read differently: their real places are compared too.
    const QString realPath = Platform::FileReference::resolvedFolderPath(path);
    for (const QString& location : ScanLocationManager::shared().getLocations()) {
        if (encloses(path, location))
            return true;
        const QString realLocation = Platform::FileReference::resolvedFolderPath(location);
        if (!realPath.isNull() && !realLocation.isNull() && encloses(realPath, realLocation))
            return true;
    }
    return false;
}

bool UnifiedEmptyFolderRemover::isEmptyFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    Directory dir(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.get())
        return false;
    const auto names = entriesOf(dir.get());
    return names && holdsOnlyIgnorableFiles(dirfd(dir.get()), *names);
}

int UnifiedEmptyFolderRemover::removeEmptyFolder(const QString& path, const Platform::ExaminedPlace* place)
{
    const QString parent = QFileInfo(path).path();
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    const int parentFd = place ? Platform::ExaminedPlace::openRealFolder(place->realFolder, true)
                               : ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return errno;
    if (place && !hasIdentity(parentFd, place->folder)) {
        ::close(parentFd);
        return ESTALE;
    }
    Directory parentDir(parentFd);
    Directory dir(openFolder(parentFd, name.constData()));
    if (!dir.get())
        return errno;
    if (place && !hasIdentity(dirfd(dir.get()), place->entry))
        return ESTALE;
    const auto names = entriesOf(dir.get());
    if (!names)
        return EIO;
    if (!holdsOnlyIgnorableFiles(dirfd(dir.get()), *names))
        return ENOTEMPTY;
    // The checks below read the folder where it was opened.
    const QString real = place ? Platform::PathText::childPath(place->realFolder, QFileInfo(path).fileName()) : path;
    // Locked entries stay, as the Mac's kernel keeps them.
    if (const int refusal = Platform::FileFlags::refusalToRemove(real))
        return refusal;
    // Nor is anything taken from a folder that may not be removed itself:
    // it would stay without its view settings and its icon.
    if (Platform::FileAccess::access(QFile::encodeName(real), Platform::FileAccess::DeleteOK) != 0)
        return errno;
    for (const std::string& entry : *names) {
        if (const int refusal
            = Platform::FileFlags::refusalToRemove(real + QLatin1Char('/') + QFile::decodeName(entry.c_str())))
            return refusal;
        if (unlinkat(dirfd(dir.get()), entry.c_str(), 0) != 0 && errno != ENOENT)
            return errno;
    }
    // rmdir fails when anything arrived meanwhile.
    return unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

void UnifiedEmptyFolderRemover::removePermanently(bool permanently, std::function<void()> completion)
{
    if (!m_folders) {
        if (completion)
            completion();
        return;
    }
    UnifiedRemover::Items items;
    for (const QString& folder : *m_folders) {
        const auto examined = m_places.value(folder);
        if ((examined && !isWhereExamined(folder, *examined)) || isProtectedFolder(folder) || !isEmptyFolder(folder))
            continue;
        const auto found
            = DepFileItem::initWithFileItem(FileItem::createTreeForPath(folder), kApplicationSupportGroupType);
        if (const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(found))
            items.push_back(EmptyFolderRemoveItem::initWithDependencyItem(item));
    }
    if (items.empty()) {
        if (completion)
            completion();
        return;
    }
    auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
    remover->removeItems(items, nullptr, [completion] {
        if (completion)
            completion();
    });
}
