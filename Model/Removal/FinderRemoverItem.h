#pragma once

#include "Platform/Foundation/FileReference.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <set>

// One obstacle that kept a path from being removed.
enum class RemoveErrorType : int {
    ParentFolderHasReadOnlyAccess = 0,
    ParentFolderLocked = 1,
    FolderHasReadOnlyAccess = 2,
    FileLocked = 3,
    DiskHasntTrash = 4,
    ReadOnlyDisk = 5,
    RemoteDisk = 6,
    ReadOnlyNTFSDisk = 7,
    FolderWithHardLink = 8,
    HaventRightToDelete = 9,
};

// The obstacle of a raw value 0 to 9; none for any other.
std::optional<RemoveErrorType> removeErrorTypeFromRawValue(int rawValue);

// Why a path resisted removal, examined once, when the item is made: the
// obstacles found, condensed into one group, and whether the privileged
// retry may try the path in the current mode. The path's device and inode
// are kept too, so that the retry acts only on the very entry that was
// examined.
class FinderRemoverItem {
public:
    enum class GroupType {
        ReadOnlyAccess,
        LockedFiles,
        HardLinkFolder,
        NetworkDisk,
        ReadOnlyNTFSDisk,
        ReadOnlyDisk,
        HaventRightToDelete,
        Unknown,
    };

    // A null path is an absent one: nothing is examined.
    explicit FinderRemoverItem(const QString& path);
    static std::shared_ptr<FinderRemoverItem> initWithPath(const QString& path);
    virtual ~FinderRemoverItem() = default;

    virtual GroupType removeGroupType() const { return m_removeGroupType; }
    const QString& path() const { return m_path; }
    // The entry examined (a link itself); none when nothing was there.
    const std::optional<Platform::FileReference::Identity>& identity() const { return m_identity; }

    // permanently: the removal deletes rather than moves to the Trash.
    virtual bool isCanBeRemovedPermanently(bool permanently) const;

    bool errorTypesContainAll(std::initializer_list<RemoveErrorType> types) const;
    bool errorTypesContainAny(std::initializer_list<RemoveErrorType> types) const;

protected:
    virtual void collectRemoveErrors();
    virtual GroupType groupTypeForRemoveErrors() const;

private:
    void collectVolumeErrors();
    void collectParentErrors(const QString& parent);

    std::set<RemoveErrorType> m_errorTypes;
    GroupType m_removeGroupType = GroupType::Unknown;
    QString m_path;
    std::optional<Platform::FileReference::Identity> m_identity;
};
