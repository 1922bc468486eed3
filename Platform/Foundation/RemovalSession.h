#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/Volumes.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Platform {

class ExaminedPlace;

// A short run of removals and Trash moves that acts relative to folders
// opened once. The folder of an entry is opened and its real path and flags
// read once; every entry named through the same folder is then looked up,
// checked and moved or removed relative to that very open folder, so that a
// folder swapped for a link after the check cannot redirect the act. An
// entry with the place it was examined at (ExaminedPlace) is looked for
// only there: its folder's real path opened without following a link, the
// folder and the entry checked to be the ones examined. Any other entry's
// folder is opened with the links on its way followed. The last folder stays open
// until an entry of another folder comes, or the session ends; the facts of
// the run (volumes, Trash folders, their real paths and flags) are kept
// until it ends. A session belongs to one thread and lives briefly (one
// batch of a removal), never from one removal to the next.
class RemovalSession {
public:
    // A folder opened for its entries.
    struct Folder {
        Folder();
        ~Folder();
        int fd = -1; // O_PATH, or O_RDONLY when opened at a real path
        // Its real path, links resolved; null when the kernel cannot name
        // it any more (removed meanwhile).
        QString realPath;
        // Its own flags (FileFlags); an unreadable attribute counts as none.
        uint32_t flags = 0;
        // Opened at a real path without following links, and then its
        // identity read.
        bool atRealPath = false;
        // Opened for reading (O_RDONLY), so that it can be listed.
        bool readable = false;
        FileReference::Identity identity;
        // When its opening began, for a folder opened ahead of its run.
        std::chrono::steady_clock::time_point openedAt;

        // The inode its listing gives the entry, read as far as needed
        // (a folder opened at a real path, for reading); none when the
        // entry is not listed or the folder cannot be listed. type is the
        // listing's type of it (DT_UNKNOWN when the file system gives none).
        std::optional<uint64_t> listedInode(const QByteArray& name, unsigned char* type = nullptr) const;
        // Reads the first piece of the listing now.
        void readListingStart() const;

    private:
        struct Listing;
        mutable std::unique_ptr<Listing> m_listing;
    };

    // An entry named by a path, looked up in its open folder.
    struct Entry {
        QString path; // without trailing slashes
        QString name; // its last component
        QByteArray nativeName;
        // Null when the folder could not be opened (error tells why) or the
        // path is not one an entry can have ("/", "." or "..", or a path
        // holding a NUL); a relative path is looked up in the working folder.
        std::shared_ptr<const Folder> folder;
        // 0 when the entry was there (a symbolic link is the link itself),
        // else the errno of the look-up. For an examined entry, ELOOP when a
        // link is now on the way to its folder's real path, and ESTALE when
        // the folder or the entry is no longer the one examined (or an entry
        // is where the examination found none).
        int error = 0;
        // Its own flags as read at the look-up; links carry none.
        uint32_t flags = 0;
        // Whether the folder's listing, where it confirmed the examined
        // entry, gave it as a folder (none without a type): a hint for the
        // removal and the Trash's numbering, which the kernel still decides.
        std::optional<bool> listedAsFolder;

        bool exists() const { return error == 0; }
        // The path with its folder's links resolved (the path itself when
        // its folder's real path is unknown); made once.
        const QString& canonicalPath() const;

        // Made at the first ask.
        mutable QString m_canonicalPath;
    };

    RemovalSession();
    ~RemovalSession();
    RemovalSession(const RemovalSession&) = delete;
    RemovalSession& operator=(const RemovalSession&) = delete;

    // Looks the entry up as lstat would: its existence, and its own flags,
    // asked now of its open folder. An entry missing from a folder kept from
    // an earlier entry is asked once more of the folder opened afresh (it
    // may have been made again meanwhile). With the place the entry was
    // examined at, only that place is asked (see Entry::error).
    Entry lookUp(const QString& path, const ExaminedPlace* examined = nullptr);
    // The status of the entry now (lstat semantics), asked of its folder;
    // 0 or an errno value.
    int statusOf(const Entry& entry, struct stat* status) const;

    // Opens a folder at its real path as a session would for an examined
    // entry there (no links followed, for reading where it may be read, its
    // identity and flags read) and reads the first piece of its listing: on
    // any thread, for a session to take up through offerFolder(). None when
    // it cannot be opened; the session then tries itself.
    static std::shared_ptr<const Folder> prepareFolder(const QString& realFolder);
    // A folder prepared for the next entry to be looked up. It is taken, as
    // if kept from an earlier entry, when that entry's folder is looked for
    // at the prepared one's real path and it was opened since the session
    // began (a listing confirms its entries for the session's short time
    // only); any other opening, or the next offer, drops it.
    void offerFolder(std::shared_ptr<const Folder> folder) { m_offered = std::move(folder); }

    // As Volumes::volumeForPath, read once per volume and session.
    std::optional<VolumeInfo> volumeForPath(const QString& path);

    // The Trash folder of a volume for this session (see Trash).
    struct TrashFolder {
        ~TrashFolder();
        int error = 0; // why there is none
        QString errorPath;
        QString path;
        QString canonicalPath;
        int fd = -1; // O_RDONLY | O_DIRECTORY
        uint64_t device = 0;
        uint64_t inode = 0;
        bool hintsChecked = false;
    };
    // Where Trash keeps its folders of this session, by volume path.
    QHash<QString, std::shared_ptr<TrashFolder>>& trashFolders() { return m_trashFolders; }
    // The Trash folder asked for last, and its volume path (most entries of
    // a session go to one Trash): none, or another volume's.
    std::shared_ptr<TrashFolder> lastTrashFolder(const QString& volumePath) const
    {
        return m_lastTrashFolder && volumePath == m_lastTrashVolume ? m_lastTrashFolder : nullptr;
    }
    void setLastTrashFolder(const QString& volumePath, std::shared_ptr<TrashFolder> folder)
    {
        m_lastTrashVolume = volumePath;
        m_lastTrashFolder = std::move(folder);
    }

private:
    // Opens it now; null with errno set when it cannot be opened.
    static std::shared_ptr<Folder> openFolder(const QString& folderPath, bool atRealPath);
    // opened: the folder was opened now, not kept from an earlier entry.
    // atRealPath: the path is a real one, to be opened without links.
    std::shared_ptr<const Folder> folderAt(QStringView folderPath, bool atRealPath, int* error, bool* opened);
    void forgetFolder();
    // The examined entry's checks, once it was looked up in its folder.
    static int refusalOfExamined(Entry& entry, const ExaminedPlace& examined);

    const std::chrono::steady_clock::time_point m_startedAt;
    std::shared_ptr<const Folder> m_offered;
    QString m_folderPath;
    bool m_folderAtRealPath = false;
    std::shared_ptr<const Folder> m_folder;
    int m_folderError = 0;
    std::optional<std::optional<VolumeInfo>> m_startupVolume;
    QHash<QString, std::optional<VolumeInfo>> m_volumes;
    QHash<QString, std::shared_ptr<TrashFolder>> m_trashFolders;
    QString m_lastTrashVolume;
    std::shared_ptr<TrashFolder> m_lastTrashFolder;
};

} // namespace Platform
