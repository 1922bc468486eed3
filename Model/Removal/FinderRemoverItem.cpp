/*
 * Examines a path once, while the item is being built, and turns what stands in the way of its
 * removal into a yes or no for a retry. The constructor first gathers obstacles into one set, from
 * the entry, its volume and its parent folder, then picks a single group from that set by a fixed
 * order of precedence. Later questions use the stored results, so changes on disk after
 * construction go unseen.
 */
#include "Model/Removal/FinderRemoverItem.h"

#include "Core/NSFileManagerUtils.h"
#include "Platform/Foundation/FileAccess.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RemovalSession.h"
#include "Platform/Foundation/Trash.h"
#include "Platform/Foundation/Volumes.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

std::optional<RemoveErrorType> removeErrorTypeFromRawValue(int rawValue)
{
    // The enumerators run without gaps from 0 to HaventRightToDelete, so 9 converts while 10 and
    // -1 give none. A new last enumerator must take over this upper bound.
    if (rawValue < 0 || rawValue > int(RemoveErrorType::HaventRightToDelete))
        return std::nullopt;
    return RemoveErrorType(rawValue);
}

namespace {

// The Mac's writable resource value: the access check for writing, with
// links followed.
bool isWritable(const QString& path)
{
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

FinderRemoverItem::FinderRemoverItem(const QString& path)
    : m_path(path)
{
    // The group is derived from the set, so collecting comes first. Inside a constructor both
    // virtual calls reach this class's own versions, even when a subclass overrides them.
    collectRemoveErrors();
    m_removeGroupType = groupTypeForRemoveErrors();
}

std::shared_ptr<FinderRemoverItem> FinderRemoverItem::initWithPath(const QString& path)
{
    return std::make_shared<FinderRemoverItem>(path);
}

// Read-only volumes refuse in both modes. A network disk, a hard-linked folder or an unknown cause
// passes only when deleting, so an item with no obstacle found is not retried for the Trash.
bool FinderRemoverItem::isCanBeRemovedPermanently(bool permanently) const
{
    switch (removeGroupType()) {
    case GroupType::ReadOnlyNTFSDisk:
    case GroupType::ReadOnlyDisk:
        return false;
    case GroupType::HardLinkFolder:
    case GroupType::NetworkDisk:
    case GroupType::Unknown:
        return permanently;
    case GroupType::ReadOnlyAccess:
    case GroupType::LockedFiles:
    case GroupType::HaventRightToDelete:
        return true;
    }
    return false;
}

bool FinderRemoverItem::errorTypesContainAll(std::initializer_list<RemoveErrorType> types) const
{
    for (const RemoveErrorType type : types) {
        if (!m_errorTypes.count(type))
            return false;
    }
    return true;
}

bool FinderRemoverItem::errorTypesContainAny(std::initializer_list<RemoveErrorType> types) const
{
    for (const RemoveErrorType type : types) {
        if (m_errorTypes.count(type))
            return true;
    }
    return false;
}

void FinderRemoverItem::collectRemoveErrors()
{
    if (m_path.isEmpty())
        return;
    bool isDirectory = false;
    if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(m_path, &isDirectory))
        return;
    Platform::FileReference::Identity identity;
    if (Platform::FileReference::identityAtPath(m_path, &identity))
        m_identity = identity;
    const QString parent = QFileInfo(m_path).path();

    // Noted even when the resource values below report nothing, so such an entry can still end in
    // HaventRightToDelete.
    if (Platform::FileAccess::access(m_path.toUtf8(), Platform::FileAccess::DeleteOK) != 0)
        m_errorTypes.insert(RemoveErrorType::HaventRightToDelete);

    Platform::Error error;
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(m_path, &error);
    if (values.exists) {
        collectVolumeErrors();
        if (values.isUserImmutable().value_or(false))
            m_errorTypes.insert(RemoveErrorType::FileLocked);
        if (isDirectory) {
            if (!isWritable(m_path))
                m_errorTypes.insert(RemoveErrorType::FolderHasReadOnlyAccess);
            // The Mac's link count of a folder: 2 and one for each
            // subfolder.
            if (values.fileSystemLinkCount >= 2)
                m_errorTypes.insert(RemoveErrorType::FolderWithHardLink);
        }
    }
    collectParentErrors(parent);
}

void FinderRemoverItem::collectVolumeErrors()
{
    // The volume the entry lies on: a folder on the way may be a link to
    // another volume (the entry itself, a link, lies where its name is).
    Platform::RemovalSession session;
    const QString place = session.lookUp(m_path).canonicalPath();
    const auto volume = Platform::Volumes::volumeForPath(place);
    if (!volume)
        return;
    if (!volume->isStartupVolume()) {
        // The startup volume is exempt from this check. Elsewhere, an empty trash path and a path
        // with nothing at it both count as no Trash.
        const QString trash = Platform::Trash::trashDirectoryForItemAtPath(place, true, nullptr);
        if (trash.isEmpty() || !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(trash))
            m_errorTypes.insert(RemoveErrorType::DiskHasntTrash);
    }
    if (volume->isReadOnly) {
        m_errorTypes.insert(RemoveErrorType::ReadOnlyDisk);
        // Added beside ReadOnlyDisk, never alone: groupTypeForRemoveErrors looks for NTFS only
        // after it has found ReadOnlyDisk.
        if (volume->formatDescription.toLower().contains(QLatin1String("ntfs")))
            m_errorTypes.insert(RemoveErrorType::ReadOnlyNTFSDisk);
    }
    if (!volume->isLocal)
        m_errorTypes.insert(RemoveErrorType::RemoteDisk);
}

// Removing an entry changes its parent folder, so a lock or missing write access there matters
// even when the entry itself is free.
void FinderRemoverItem::collectParentErrors(const QString& parent)
{
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(parent);
    if (!values.exists)
        return;
    if (values.isUserImmutable().value_or(false))
        m_errorTypes.insert(RemoveErrorType::ParentFolderLocked);
    if (!isWritable(parent))
        m_errorTypes.insert(RemoveErrorType::ParentFolderHasReadOnlyAccess);
}

// The first match wins, so the order of the tests is the precedence. On a local, writable volume,
// a locked folder with a link count of 2 holds both FileLocked and FolderWithHardLink, ends as
// HardLinkFolder and so is retried only for permanent deletion.
FinderRemoverItem::GroupType FinderRemoverItem::groupTypeForRemoveErrors() const
{
    if (errorTypesContainAll({ RemoveErrorType::ReadOnlyDisk }))
        return errorTypesContainAll({ RemoveErrorType::ReadOnlyNTFSDisk }) ? GroupType::ReadOnlyNTFSDisk
                                                                           : GroupType::ReadOnlyDisk;
    if (errorTypesContainAll({ RemoveErrorType::RemoteDisk }))
        return GroupType::NetworkDisk;
    if (errorTypesContainAll({ RemoveErrorType::FolderWithHardLink }))
        return GroupType::HardLinkFolder;
    if (errorTypesContainAny({ RemoveErrorType::FileLocked, RemoveErrorType::ParentFolderLocked }))
        return GroupType::LockedFiles;
    // A missing Trash shares the group of missing write access, which allows a retry in both
    // modes.
    if (errorTypesContainAll({ RemoveErrorType::DiskHasntTrash }))
        return GroupType::ReadOnlyAccess;
    if (errorTypesContainAny(
            { RemoveErrorType::ParentFolderHasReadOnlyAccess, RemoveErrorType::FolderHasReadOnlyAccess }))
        return GroupType::ReadOnlyAccess;
    if (errorTypesContainAll({ RemoveErrorType::HaventRightToDelete }))
        return GroupType::HaventRightToDelete;
    return GroupType::Unknown;
}
