#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform {

// Which applications are installed under a bundle identifier, in the manner
// of the Mac's application registry: an index of the "CFBundleIdentifier"
// of every application bundle ("<name>.app" with Contents/Info.plist) found
// in the registered folders. "/Applications" and the user's Applications
// folder are always registered; callers add the other folders they know
// (the scan locations, for example). Registered folders are never forgotten.
//
// The walk that builds the index never follows a symbolic link and never
// enters an application bundle, so an application inside another one is not
// registered. Identifiers are compared without regard to case, as on the Mac.
//
// The index stays fresh without watching the disk (docs/platform.md): a
// lookup re-reads every folder whose modification time changed (at most once
// per re-check interval), and re-checks the Info.plist of every application
// it is about to answer, dropping bundles that have gone.
//
// One lock guards the index: lookups may come from any thread.
class LaunchServices {
public:
    static constexpr double DefaultRecheckInterval = 1.0;
    // How many threads read the Info.plist files of a folder listed afresh.
    static constexpr std::size_t BundleReadingThreads = 4;

    static LaunchServices& shared();

    // A registry of its own, with an empty index. The interval is how long
    // the folders' modification times are trusted after a check.
    explicit LaunchServices(double recheckIntervalSeconds = DefaultRecheckInterval);
    ~LaunchServices();
    LaunchServices(const LaunchServices&) = delete;
    LaunchServices& operator=(const LaunchServices&) = delete;

    // Adds a folder to index, after those registered before; an empty or
    // relative path, or one registered already, changes nothing.
    void registerFolder(const QString& folder);
    QStringList registeredFolders() const;
    // For tests that run many cases in one process, whose folders are made
    // anew between cases: the shared registry holds only its two folders
    // again, with an empty index.
    void forgetForTesting();

    // The paths of the applications registered for the identifier: folder by
    // folder in registration order, by path inside a folder, each once.
    // Empty for an empty identifier.
    QStringList applicationPathsForBundleIdentifier(const QString& bundleIdentifier);
    // The first of those, or a null QString.
    QString absolutePathForAppBundleWithIdentifier(const QString& bundleIdentifier);

private:
    // What tells a changed entry from the one seen before. File systems
    // keep modification times in coarse ticks, so a change in the same tick
    // as the reading leaves the time as it was: a stamp taken while its time
    // was recent is never trusted to mean "unchanged".
    struct Stamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
        bool recent = false;

        bool isUnchangedIn(const Stamp& fresh) const
        {
            return !recent && device == fresh.device && inode == fresh.inode && seconds == fresh.seconds
                && nanoseconds == fresh.nanoseconds;
        }
    };
    struct AppRecord {
        QString infoPlistPath;
        Stamp infoPlistStamp;
        QString foldedIdentifier; // empty when the bundle names none
    };
    struct FolderState {
        Stamp stamp;
        QHash<QString, AppRecord> apps; // by bundle path
        QStringList subfolders;
    };
    struct Root {
        QString path;
        QHash<QString, FolderState> folders; // by folder path
        bool checked = false;
        std::chrono::steady_clock::time_point lastCheck;
        // Folder and bundle path of the records by folded identifier; made
        // again at the next lookup after any record changed.
        QHash<QString, QList<QPair<QString, QString>>> byIdentifier;
        bool indexIsCurrent = false;
    };

    static bool folderStamp(const QString& path, Stamp& stamp);
    static bool fileStamp(const QString& path, Stamp& stamp);
    static bool stampOf(const QString& path, bool folder, Stamp& stamp);
    static QString foldedIdentifierOfInfoPlist(const QString& path);
    static bool isApplicationBundleName(const QString& name);

    void refreshRootIfDue(Root& root);
    void refreshFolder(Root& root, const QString& folder, QSet<QPair<uint64_t, uint64_t>>& visited);
    FolderState listFolder(const QString& folder, const Stamp& stamp, const FolderState* previous) const;
    // The record of an application bundle found in a listed folder, taken
    // from the folder's previous listing while its Info.plist is unchanged;
    // none without an Info.plist. Safe on any thread: it reads only the
    // bundle's files and the previous listing.
    static std::optional<AppRecord> recordOfBundle(const QString& bundle, const FolderState* previous);
    static void dropFolderTree(Root& root, const QString& folder);
    static void makeIndex(Root& root);
    // Re-reads the record's Info.plist when it changed; false when the
    // bundle has gone (the caller drops it).
    static bool recheck(AppRecord& record);

    const std::chrono::steady_clock::duration m_recheckInterval;
    mutable std::mutex m_mutex;
    std::vector<Root> m_roots;
};

} // namespace Platform
