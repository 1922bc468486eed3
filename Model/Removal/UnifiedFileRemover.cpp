#include "Model/Removal/UnifiedFileRemover.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/NSErrorExtra.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/WatcherSettings.h"
#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"
#include "Model/Leftovers/FileMessage.h"
#include "Model/Removal/RootFileRemoveItem.h"
#include "Model/Removal/RootFileRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Model/Removal/UnifiedRemovedInfoCheckListener.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/PathEncoding.h"
#include "Platform/Foundation/Trash.h"
#include "Platform/Workspace/OpenFilesService.h"

#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The folders of the Mac that the program may ever touch; everything else
// (the host's /usr, /etc, /home…) is never removed, whatever a path says.
bool isInsideMacFolders(const QString& path)
{
    static const QStringList roots = { QStringLiteral("/Applications/"), QStringLiteral("/Library/"),
        QStringLiteral("/System/"), QStringLiteral("/Users/"), QStringLiteral("/private/"), QStringLiteral("/Volumes/"),
        QStringLiteral("/tmp/"), QStringLiteral("/var/") };
    // Only a root of the path's second character can hold it (they all
    // differ there): one comparison of the whole root for each item.
    if (path.size() < 2)
        return false;
    const QChar second = path.at(1);
    for (const QString& root : roots) {
        if (root.at(1) == second && path.startsWith(root))
            return true;
    }
    return false;
}

bool isSafe(const QString& path)
{
    return DependencyPathPolicy::isWellFormedAbsolutePath(path) && isInsideMacFolders(path)
        && !DependencyPathPolicy::isOrEnclosesProtectedFolder(path);
}

// The scope of this thread's current run of removals.
thread_local UnifiedFileRemover::RunScope* t_runScope = nullptr;

} // namespace

UnifiedFileRemover::RunScope::RunScope()
    : m_previous(t_runScope)
{
    t_runScope = this;
}

UnifiedFileRemover::RunScope::~RunScope()
{
    t_runScope = m_previous;
}

bool UnifiedFileRemover::RunScope::helperMayListen()
{
    // Without the helper's socket no message could be delivered.
    if (!m_helperMayListen)
        m_helperMayListen
            = Platform::OpenFilesService::mayBeListening(WatcherSettings::GetInstance().getHelperAppBundleID());
    return *m_helperMayListen;
}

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
    std::optional<RunScope> ownScope;
    RunScope& scope = t_runScope ? *t_runScope : ownScope.emplace();
    return isRemovableEntry(scope.session().lookUp(path));
}

bool UnifiedFileRemover::isRemovableEntry(const Platform::RemovalSession::Entry& entry)
{
    if (!isSafe(entry.path))
        return false;
    // A folder on the way may be a link elsewhere: the entry's real place
    // (its open folder's real path) must pass too; the entry itself, a
    // link, is removed as a link. A safe path is absolute and has a parent
    // below "/".
    if (!entry.folder)
        return true; // nothing there to remove
    const QStringView parent = QStringView(entry.path).left(entry.path.size() - entry.name.size() - 1);
    QString realParent = entry.folder->realPath;
    if (realParent.isNull())
        realParent = Platform::FileReference::resolvedFolderPath(parent.toString());
    // Its real place unknown (longer than the kernel names, or gone): the
    // checks cannot be made there, so it stays.
    if (realParent.isNull())
        return false;
    // No link on the way: the real place is the path checked above.
    if (realParent == parent)
        return true;
    return isSafe(
        realParent == QLatin1String("/") ? QLatin1Char('/') + entry.name : realParent + QLatin1Char('/') + entry.name);
}

bool UnifiedFileRemover::isItemMissing(const QString& path)
{
    return NSFileManagerUtils::isMissingWithoutTraversingSymbolicLinkAtPath(path);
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
    // A name whose bytes are not UTF-8 reads as text that the bytes of
    // another name may spell too: such a path is no way to the entry it
    // stands for, and what it reaches (or misses) says nothing of it.
    if (path.contains(QChar::ReplacementCharacter) && Platform::PathEncoding::mayNameAnotherEntry(path)) {
        listener->onUnifiedItem(removed, false, Platform::Error::posix(EILSEQ, path));
        return;
    }
    std::optional<RunScope> ownScope;
    RunScope& scope = t_runScope ? *t_runScope : ownScope.emplace();
    // Looked up in its folder, opened once for all its entries; the move
    // or removal acts on that very folder. An item examined when it was
    // found is looked for only where it was then, and refused when its
    // folder or the entry is no longer the one examined.
    const std::shared_ptr<const Platform::ExaminedPlace> examined = item->examinedPlace();
    const Platform::RemovalSession::Entry entry = scope.session().lookUp(path, examined.get());
    if (!entry.exists()) {
        // A look-up refused (a folder on the way that may not be searched)
        // or failed says nothing of the file: only "no such entry" means it
        // is gone.
        const bool missing = entry.error == ENOENT || entry.error == ENOTDIR;
        if (!missing)
            listener->onUnifiedItem(removed, false, Platform::Error::posix(entry.error, path));
        else
            listener->onUnifiedItem(removed, true, std::nullopt);
        return;
    }
    if (!isRemovableEntry(entry)) {
        listener->onUnifiedItem(removed, false, Platform::Error::posix(EPERM, path));
        return;
    }
    Platform::Error error;
    const bool success
        = listener->isNeedRemoveToTrash() ? recycleItem(scope, entry, &error) : deleteItem(scope, entry, &error);
    if (!success && isLockedWithOtherNames(scope, entry))
        error = NSErrorExtra::lockedFileHasOtherNames(path);
    listener->onUnifiedItem(removed, success, success ? std::nullopt : std::optional<Platform::Error>(error));
}

bool UnifiedFileRemover::recycleItem(
    RunScope& scope, const Platform::RemovalSession::Entry& entry, Platform::Error* error)
{
    // Already in the Trash is where the Trash mode wants it: the entry's
    // real place, whatever links on its way make the path say.
    if (Platform::Trash::isInsideTrash(scope.session(), entry.canonicalPath()))
        return true;
    // Told first, so that the helper does not take the arrival in the Trash
    // for an application the user dragged there.
    if (scope.helperMayListen())
        FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { entry.path })->transmit();
    if (Platform::Trash::trashEntry(scope.session(), entry, nullptr, error))
        return true;
    // Something else moved or removed it meanwhile: the goal is reached
    // (a look refused on the way says nothing of it).
    if (isItemMissing(entry.path)) {
        *error = Platform::Error();
        return true;
    }
    return false;
}

bool UnifiedFileRemover::isLockedWithOtherNames(RunScope& scope, const Platform::RemovalSession::Entry& entry)
{
    // Folders have no other names; a link carries no flags.
    struct stat status { };
    return (entry.flags & Platform::FileFlags::Immutable) && scope.session().statusOf(entry, &status) == 0
        && !S_ISDIR(status.st_mode) && status.st_nlink > 1;
}

bool UnifiedFileRemover::deleteItem(
    RunScope& scope, const Platform::RemovalSession::Entry& entry, Platform::Error* error)
{
    if (Platform::FileManager::defaultManager().removeEntry(scope.session(), entry, error))
        return true;
    // Something else removed it meanwhile: its name is no longer in the
    // folder it was found in, so the goal is reached. Anything else that
    // keeps the entry from being asked (or an entry still there) is the
    // failure it was.
    struct stat status { };
    const int now = scope.session().statusOf(entry, &status);
    if (now == ENOENT || now == ENOTDIR) {
        *error = Platform::Error();
        return true;
    }
    return false;
}

std::shared_ptr<RootFileRemoveItem> UnifiedFileRemover::generateFinderRemoverItemFromErrorInfo(
    const std::shared_ptr<UnifiedRemoveErrorInfo>& info, bool permanentRemove)
{
    const auto fileItem = info ? std::dynamic_pointer_cast<UnifiedRemoveFileItem>(info->item()) : nullptr;
    if (!fileItem)
        return nullptr;
    // What may not be removed at all (a protected folder, a place outside
    // the Mac's folders), or no longer where and what it was when it was
    // examined, is no obstacle that administrator rights overcome.
    if (!isRemovablePath(fileItem->getUnifiedRemoveFileItemPath()) || isRefusedAsChanged(info))
        return nullptr;
    // A retry would unlock it, and with it the file under its other names.
    if (info->error() && NSErrorExtra::isLockedFileHasOtherNamesError(*info->error()))
        return nullptr;
    auto item = RootFileRemoveItem::initWithFileItem(fileItem, info);
    return item->isCanBeRemovedPermanently(permanentRemove) ? item : nullptr;
}

bool UnifiedFileRemover::isRefusedAsChanged(const std::shared_ptr<UnifiedRemoveErrorInfo>& info)
{
    const std::optional<Platform::Error>& error = info->error();
    // EILSEQ: a path that may stand for another entry than its own.
    return error && error->domain() == Platform::Error::PosixDomain
        && (error->code() == ESTALE || error->code() == ELOOP || error->code() == EILSEQ);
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
