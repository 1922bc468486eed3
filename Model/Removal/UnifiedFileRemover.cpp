#include "Model/Removal/UnifiedFileRemover.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/NSFileManagerUtils.h"
#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"
#include "Model/Leftovers/FileMessage.h"
#include "Model/Removal/RootFileRemoveItem.h"
#include "Model/Removal/RootFileRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Model/Removal/UnifiedRemovedInfoCheckListener.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/PathEncoding.h"
#include "Platform/Foundation/Trash.h"

#include <QStringList>

#include <cerrno>

namespace {

// The folders of the Mac that the program may ever touch; everything else
// (the host's /usr, /etc, /home…) is never removed, whatever a path says.
bool isInsideMacFolders(const QString& path)
{
    static const QStringList roots = { QStringLiteral("/Applications/"), QStringLiteral("/Library/"),
        QStringLiteral("/System/"), QStringLiteral("/Users/"), QStringLiteral("/private/"), QStringLiteral("/Volumes/"),
        QStringLiteral("/tmp/"), QStringLiteral("/var/") };
    for (const QString& root : roots) {
        if (path.startsWith(root))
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

UnifiedFileRemover::UnifiedFileRemover()
    : m_rootRemover(RootFileRemover::init())
{
}

bool UnifiedFileRemover::isRemovablePath(const QString& path)
{
    if (!isSafe(path))
        return false;
    // A folder on the way may be a link elsewhere: the entry's real place
    // must pass too (the entry itself, a link, is removed as a link). A
    // safe path is absolute and has a parent below "/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString realParent = Platform::FileReference::resolvedFolderPath(path.left(slash));
    if (realParent.isNull())
        return true; // nothing there to remove
    const QString name = path.mid(slash + 1);
    return isSafe(realParent == QLatin1String("/") ? QLatin1Char('/') + name : realParent + QLatin1Char('/') + name);
}

bool UnifiedFileRemover::isItemExist(const QString& path)
{
    return NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path);
}

void UnifiedFileRemover::removeItem(
    const std::shared_ptr<UnifiedRemoveFileItem>& item, const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    if (!listener)
        return;
    const std::shared_ptr<UnifiedRemoveItem> removed = item;
    const QString path = item ? item->getUnifiedRemoveFileItemPath() : QString();
    if (path.isEmpty()) {
        listener->onUnifiedItem(removed, true, std::nullopt);
        return;
    }
    if (!isItemExist(path)) {
        // Missing as spelled is not missing when the spelling is what
        // cannot reach the file.
        if (Platform::PathEncoding::isUnreachableSpelling(path))
            listener->onUnifiedItem(removed, false, Platform::Error::posix(EILSEQ, path));
        else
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

bool UnifiedFileRemover::recycleItem(const QString& path, Platform::Error* error)
{
    // Already in the Trash is where the Trash mode wants it.
    if (Platform::Trash::isInsideTrash(path))
        return true;
    // Told first, so that the helper does not take the arrival in the Trash
    // for an application the user dragged there.
    FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { path })->transmit();
    if (Platform::Trash::trashItemAtPath(path, nullptr, error))
        return true;
    // Something else moved or removed it meanwhile: the goal is reached.
    if (!isItemExist(path)) {
        *error = Platform::Error();
        return true;
    }
    return false;
}

bool UnifiedFileRemover::deleteItem(const QString& path, Platform::Error* error)
{
    return Platform::FileManager::defaultManager().removeItemAtPath(path, error);
}

std::shared_ptr<RootFileRemoveItem> UnifiedFileRemover::generateFinderRemoverItemFromErrorInfo(
    const std::shared_ptr<UnifiedRemoveErrorInfo>& info, bool permanentRemove)
{
    const auto fileItem = info ? std::dynamic_pointer_cast<UnifiedRemoveFileItem>(info->item()) : nullptr;
    if (!fileItem)
        return nullptr;
    auto item = RootFileRemoveItem::initWithFileItem(fileItem, info);
    return item->isCanBeRemovedPermanently(permanentRemove) ? item : nullptr;
}

bool UnifiedFileRemover::isOnlyAppsIn(const std::vector<std::shared_ptr<RootFileRemoveItem>>& items)
{
    for (const auto& item : items) {
        const QString path = item && item->fileItem() ? item->fileItem()->getUnifiedRemoveFileItemPath() : QString();
        if (!path.isEmpty() && !ApplicationDirectoryUtils::isApplicationAtPath(path))
            return false;
    }
    return true;
}

void UnifiedFileRemover::checkNotRemovedItems(const std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>>& infos,
    const std::shared_ptr<UnifiedRemovedInfoCheckListener>& listener, std::function<void()> completion)
{
    const auto finish = [completion] {
        if (completion)
            completion();
    };
    if (!listener) {
        finish();
        return;
    }
    const bool permanently = !listener->isNeedRemoveToTrash();
    std::vector<std::shared_ptr<RootFileRemoveItem>> kept;
    for (const auto& info : infos) {
        if (auto item = generateFinderRemoverItemFromErrorInfo(info, permanently))
            kept.push_back(std::move(item));
    }
    if (kept.empty()) {
        finish();
        return;
    }
    const auto rootRemover = m_rootRemover;
    listener->askAboutAbilityToRemoveWithTextAboutRemovingOnlyApps(
        isOnlyAppsIn(kept), [rootRemover, kept, permanently, listener, finish](bool allowed) {
            if (allowed && rootRemover)
                rootRemover->remove(kept, permanently, listener, finish);
            else
                finish();
        });
}
