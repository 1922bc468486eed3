#include "Model/Removal/UnifiedFileRemover.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Trash.h"

#include <QFileInfo>
#include <QStringList>

#include <cerrno>

namespace {

// The folders of the Mac that the program may ever touch; everything else
// (the host's /usr, /etc, /home…) is never removed, whatever a path says.
bool isInsideMacFolders(const QString& path)
{
    static const QStringList roots = { QStringLiteral("/Applications"), QStringLiteral("/Library"),
        QStringLiteral("/System"), QStringLiteral("/Users"), QStringLiteral("/private"),
        QStringLiteral("/Volumes"), QStringLiteral("/tmp"), QStringLiteral("/var") };
    for (const QString& root : roots) {
        if (path.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool isSafe(const QString& path)
{
    return DependencyPathPolicy::isWellFormedAbsolutePath(path) && isInsideMacFolders(path)
        && !DependencyPathPolicy::isOrEnclosesProtectedFolder(path);
}

} // namespace

UnifiedFileRemover& UnifiedFileRemover::GetInstance()
{
    static UnifiedFileRemover instance;
    return instance;
}

void UnifiedFileRemover::setTrashArrivalNotifier(TrashArrivalNotifier notifier)
{
    m_notifier = std::move(notifier);
}

bool UnifiedFileRemover::isRemovablePath(const QString& path)
{
    if (!isSafe(path))
        return false;
    // A folder on the way may be a link elsewhere: the entry's real place
    // must pass too (the entry itself, a link, is removed as a link).
    const QFileInfo info(path);
    const QString realParent = QFileInfo(info.path()).canonicalFilePath();
    if (realParent.isEmpty())
        return true; // nothing there to remove
    const QString realPath = realParent == QLatin1String("/") ? QLatin1Char('/') + info.fileName()
                                                              : realParent + QLatin1Char('/') + info.fileName();
    return isSafe(realPath);
}

void UnifiedFileRemover::removeItem(
    const std::shared_ptr<UnifiedRemoveFileItem>& item, const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    if (!listener)
        return;
    const std::shared_ptr<UnifiedRemoveItem> removed = item;
    const QString path = item ? item->getUnifiedRemoveFileItemPath() : QString();
    if (path.isEmpty() || !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path)) {
        listener->onUnifiedItem(removed, true, std::nullopt);
        return;
    }
    if (!isRemovablePath(path)) {
        listener->onUnifiedItem(removed, false, Platform::Error::posix(EPERM, path));
        return;
    }
    Platform::Error error;
    const bool success = listener->isNeedRemoveToTrash() ? recycleItem(path, &error) : deleteItem(path, &error);
    listener->onUnifiedItem(removed, success, success ? std::nullopt : std::optional<Platform::Error>(error));
}

bool UnifiedFileRemover::recycleItem(const QString& path, Platform::Error* error) const
{
    // Already in the Trash is where Trash mode wants it.
    if (PathsGenerator::GetInstance().pathInTrash(path))
        return true;
    if (m_notifier)
        m_notifier(path);
    if (Platform::Trash::trashItemAtPath(path, nullptr, error))
        return true;
    // Something else moved or removed it meanwhile: the goal is reached.
    if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path)) {
        *error = Platform::Error();
        return true;
    }
    return false;
}

bool UnifiedFileRemover::deleteItem(const QString& path, Platform::Error* error)
{
    return Platform::FileManager::defaultManager().removeItemAtPath(path, error);
}
