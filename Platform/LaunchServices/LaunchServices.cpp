/*
 * Finds application bundles by bundle identifier below a list of registered folders. Each root
 * keeps a table of the folders beneath it, with their application records, and an index from
 * case-folded identifier to bundle path. A lookup first walks the root's folders if the recheck
 * interval has passed, relisting those whose stamp changed, then rebuilds the index if it is
 * stale, and finally checks each candidate's Info.plist again before answering. Whatever alters
 * the table clears indexIsCurrent, so the index is rebuilt before its next use. The tables are
 * guarded by m_mutex.
 */
#include "Platform/LaunchServices/LaunchServices.h"

#include "Platform/Dispatch/Slices.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/PropertyListCache.h"
#include "Platform/Foundation/SearchPaths.h"

#include <QVariantMap>

#include <algorithm>
#include <utility>
#include <sys/stat.h>
#include <time.h>

namespace Platform {

namespace {

const QString kBundleIdentifierKey = QStringLiteral("CFBundleIdentifier");
// Wider than the coarsest modification-time tick of common file systems.
constexpr int64_t kRecentSeconds = 3;

bool isInsideOrSame(const QString& path, const QString& folder)
{
    if (path == folder)
        return true;
    // The added slash keeps a sibling such as "/Applications2" from counting as inside
    // "/Applications".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

namespace {

void registerDefaultFolders(LaunchServices& services)
{
    services.registerFolder(QStringLiteral("/Applications"));
    services.registerFolder(SearchPaths::homeDirectoryForCurrentUser() + QStringLiteral("/Applications"));
}

} // namespace

LaunchServices& LaunchServices::shared()
{
    // Made once, on first use, and never deleted, so it can still be used while other static
    // objects are being destroyed.
    static LaunchServices* instance = [] {
        auto* services = new LaunchServices();
        registerDefaultFolders(*services);
        return services;
    }();
    return *instance;
}

void LaunchServices::forgetForTesting()
{
    {
        // The lock ends with this block because registerFolder, called below, takes m_mutex
        // itself.
        std::lock_guard lock(m_mutex);
        m_roots.clear();
    }
    registerDefaultFolders(*this);
}

// A negative interval becomes zero, and with zero every lookup walks the folders again.
LaunchServices::LaunchServices(double recheckIntervalSeconds)
    : m_recheckInterval(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, recheckIntervalSeconds))))
{
}

LaunchServices::~LaunchServices() = default;

// Only notes the folder; the disk is first read by a lookup. "/Applications/" and "/Applications"
// count as one, "/" stays as it is, and a path that is not absolute is ignored. The order of
// registration decides the order of the results.
void LaunchServices::registerFolder(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.startsWith(QLatin1Char('/')))
        return;
    std::lock_guard lock(m_mutex);
    const bool known = std::any_of(m_roots.begin(), m_roots.end(), [&](const Root& root) { return root.path == path; });
    if (!known)
        m_roots.push_back(Root { path, {}, false, {}, {}, false });
}

QStringList LaunchServices::registeredFolders() const
{
    std::lock_guard lock(m_mutex);
    QStringList folders;
    for (const Root& root : m_roots)
        folders.append(root.path);
    return folders;
}

QStringList LaunchServices::applicationPathsForBundleIdentifier(const QString& bundleIdentifier)
{
    const QString wanted = bundleIdentifier.toCaseFolded();
    if (wanted.isEmpty())
        return {};

    // Held during the disk work as well, so a lookup on another thread waits until a running walk
    // is over.
    std::lock_guard lock(m_mutex);
    QStringList paths;
    for (Root& root : m_roots) {
        refreshRootIfDue(root);
        if (!root.indexIsCurrent)
            makeIndex(root);
        QStringList found;
        // A copy: a record that changes below makes the index stale.
        const QList<QPair<QString, QString>> candidates = root.byIdentifier.value(wanted);
        for (const auto& [folderPath, appPath] : candidates) {
            // The index holds paths, not pointers, and may name records erased earlier in this
            // loop's lifetime of the index; both steps are therefore looked up anew.
            const auto folder = root.folders.find(folderPath);
            if (folder == root.folders.end())
                continue;
            const auto app = folder->apps.find(appPath);
            if (app == folder->apps.end())
                continue;
            // The bundle may have gone or changed since the last walk, which the interval can put
            // off. Its record is erased here, so the next lookup does not offer it again.
            if (!recheck(*app)) {
                folder->apps.erase(app);
                root.indexIsCurrent = false;
                continue;
            }
            // The recheck may just have read a different identifier. The application is then left
            // out, and the stale index is rebuilt at the next lookup, which files it under its new
            // identifier.
            if (app->foldedIdentifier == wanted)
                found.append(appPath);
            else
                root.indexIsCurrent = false;
        }
        // The tables have no order of their own; sorting makes the answer the same each time. Only
        // the paths of one root are sorted together, so those of an earlier root stay in front.
        std::sort(found.begin(), found.end());
        for (const QString& path : found) {
            // One bundle can turn up under two roots when a registered folder lies inside another.
            if (!paths.contains(path))
                paths.append(path);
        }
    }
    return paths;
}

// With several copies installed, the one in the folder registered first wins, so for the shared
// instance "/Applications" comes before the home folder's applications.
QString LaunchServices::absolutePathForAppBundleWithIdentifier(const QString& bundleIdentifier)
{
    const QStringList paths = applicationPathsForBundleIdentifier(bundleIdentifier);
    return paths.isEmpty() ? QString() : paths.first();
}

bool LaunchServices::folderStamp(const QString& path, Stamp& stamp)
{
    return stampOf(path, true, stamp);
}

bool LaunchServices::fileStamp(const QString& path, Stamp& stamp)
{
    return stampOf(path, false, stamp);
}

// Since lstat does not follow links, a symbolic link is neither a folder nor a file here and gets
// no stamp. On failure the caller's stamp is left untouched.
bool LaunchServices::stampOf(const QString& path, bool folder, Stamp& stamp)
{
    struct stat st { };
    if (lstat(path.toUtf8().constData(), &st) != 0 || !(folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)))
        return false;
    // Taken after the stat: whatever is read next may still change within
    // the tick of the time just seen.
    struct timespec now { };
    clock_gettime(CLOCK_REALTIME, &now);
    // The last value marks a fresh change: modified at second 100 and seen at 102 gives 2, which
    // is below 3 and recent; at 103 it no longer is. A modification time in the future gives a
    // negative difference and counts as recent too.
    stamp = Stamp { uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec),
        int64_t(now.tv_sec) - int64_t(st.st_mtim.tv_sec) < kRecentSeconds };
    return true;
}

// An unreadable file, one that is no dictionary and an identifier that is no string all give an
// empty result, which makeIndex leaves out. Lookups fold the wanted identifier in the same way, so
// letter case does not matter.
QString LaunchServices::foldedIdentifierOfInfoPlist(const QString& path)
{
    const std::optional<QVariant> info = PropertyListCache::readFile(path);
    if (!info)
        return {};
    const QVariant identifier = info->toMap().value(kBundleIdentifierKey);
    if (identifier.typeId() != QMetaType::QString)
        return {};
    return identifier.toString().toCaseFolded();
}

// The length test keeps a folder named just ".app" from counting as a bundle. A folder such as
// "Tool.APP" is no bundle either and is walked like any other.
bool LaunchServices::isApplicationBundleName(const QString& name)
{
    // The same name test as the program's application test: case sensitive.
    return name.size() > 4 && name.endsWith(QStringLiteral(".app"));
}

void LaunchServices::refreshRootIfDue(Root& root)
{
    const auto now = std::chrono::steady_clock::now();
    // The flag is needed besides the time because a root that was never walked has no meaningful
    // lastCheck.
    if (root.checked && now - root.lastCheck < m_recheckInterval)
        return;
    root.checked = true;
    root.lastCheck = now;
    QSet<QPair<uint64_t, uint64_t>> visited;
    refreshFolder(root, root.path, visited);
}

// Brings one folder's record up to date and then goes down into its subfolders. A folder that has
// vanished or is no longer a folder takes all records beneath it along.
void LaunchServices::refreshFolder(Root& root, const QString& folder, QSet<QPair<uint64_t, uint64_t>>& visited)
{
    Stamp stamp;
    if (!folderStamp(folder, stamp)) {
        dropFolderTree(root, folder);
        return;
    }
    // A folder mounted again below itself must not make the walk endless.
    const QPair<uint64_t, uint64_t> identity { stamp.device, stamp.inode };
    if (visited.contains(identity)) {
        dropFolderTree(root, folder);
        return;
    }
    visited.insert(identity);

    const auto known = root.folders.constFind(folder);
    if (known == root.folders.constEnd() || !known->stamp.isUnchangedIn(stamp)) {
        const bool wasKnown = known != root.folders.constEnd();
        const QStringList oldSubfolders = wasKnown ? known->subfolders : QStringList();
        // The old state is passed on so that records of unchanged bundles can be reused; it must
        // still be in the table at this point, as the pointer leads into it.
        FolderState listed = listFolder(folder, stamp, wasKnown ? &*known : nullptr);
        const QStringList newSubfolders = listed.subfolders;
        // Inserting or dropping moves the table's entries: no iterator is
        // kept across these calls.
        root.folders.insert(folder, std::move(listed));
        root.indexIsCurrent = false;
        for (const QString& old : oldSubfolders) {
            if (!newSubfolders.contains(old))
                dropFolderTree(root, old);
        }
    }
    // Subfolders are visited even when this folder is unchanged, because a folder's modification
    // time shows changes to its own entries only, not to those further down. The list is a copy,
    // since the recursion changes the table.
    const QStringList subfolders = root.folders.value(folder).subfolders;
    for (const QString& subfolder : subfolders)
        refreshFolder(root, subfolder, visited);
}

LaunchServices::FolderState LaunchServices::listFolder(
    const QString& folder, const Stamp& stamp, const FolderState* previous) const
{
    FolderState state;
    state.stamp = stamp;
    QStringList bundles;
    DirectoryEnumerator enumerator(folder);
    while (const std::optional<DirectoryEntry> entry = enumerator.nextObject()) {
        // Keeps the enumeration to the folder's direct entries; refreshFolder descends into the
        // subfolders itself, each with its own stamp.
        enumerator.skipDescendants();
        // Links are passed over, so an application reached only through a link is not registered
        // from here.
        if (entry->isAlias || !entry->values.isDirectory)
            continue;
        if (isApplicationBundleName(entry->name))
            bundles.append(entry->path);
        else
            state.subfolders.append(entry->path);
    }
    // A folder seen for the first time (every folder at the first lookup of
    // a run) reads each bundle's Info.plist: a few hundred files for an
    // Applications folder, read on a few threads. Each bundle's record
    // rests on its own files only, and the table has no order.
    std::vector<std::optional<AppRecord>> records(bundles.size());
    performInSlices(bundles.size(), BundleReadingThreads,
        [&](std::size_t index) { records[index] = recordOfBundle(bundles[index], previous); });
    for (qsizetype index = 0; index < bundles.size(); ++index) {
        if (records[index])
            state.apps.insert(bundles[index], *std::move(records[index]));
    }
    return state;
}

// Runs on several threads at once, so it works from its arguments and only reads the previous
// state.
std::optional<LaunchServices::AppRecord> LaunchServices::recordOfBundle(
    const QString& bundle, const FolderState* previous)
{
    // A bundle is never entered; one without Contents/Info.plist is no
    // application and registers nothing.
    const QString infoPlist = Bundle::contentsInfoPlistPathForBundle(bundle);
    Stamp infoStamp;
    if (infoPlist.isEmpty() || !fileStamp(infoPlist, infoStamp))
        return std::nullopt;
    if (previous) {
        const auto known = previous->apps.constFind(bundle);
        // The path is compared as well as the stamp, and only when both hold is the parsing of the
        // Info.plist saved.
        if (known != previous->apps.constEnd() && known->infoPlistPath == infoPlist
            && known->infoPlistStamp.isUnchangedIn(infoStamp))
            return *known;
    }
    return AppRecord { infoPlist, infoStamp, foldedIdentifierOfInfoPlist(infoPlist) };
}

// Goes through the whole table, as the folders have no order in it that would keep a tree
// together.
void LaunchServices::dropFolderTree(Root& root, const QString& folder)
{
    for (auto it = root.folders.begin(); it != root.folders.end();) {
        if (isInsideOrSame(it.key(), folder)) {
            it = root.folders.erase(it);
            root.indexIsCurrent = false;
        } else {
            ++it;
        }
    }
}

// Needs no disk access, only the records at hand. Several bundles with one identifier share an
// entry, and records without an identifier are left out.
void LaunchServices::makeIndex(Root& root)
{
    root.byIdentifier.clear();
    for (auto folder = root.folders.cbegin(); folder != root.folders.cend(); ++folder) {
        for (auto app = folder->apps.cbegin(); app != folder->apps.cend(); ++app) {
            if (!app->foldedIdentifier.isEmpty())
                root.byIdentifier[app->foldedIdentifier].append({ folder.key(), app.key() });
        }
    }
    root.indexIsCurrent = true;
}

// False means that the Info.plist is gone or no longer a regular file, and the caller then erases
// the record. The file is parsed again only when its stamp changed.
bool LaunchServices::recheck(AppRecord& record)
{
    Stamp stamp;
    if (!fileStamp(record.infoPlistPath, stamp))
        return false;
    if (!record.infoPlistStamp.isUnchangedIn(stamp)) {
        // This stamp was taken before the file is read below, so a change during the reading
        // differs from it at the next check.
        record.infoPlistStamp = stamp;
        record.foldedIdentifier = foldedIdentifierOfInfoPlist(record.infoPlistPath);
    }
    return true;
}

} // namespace Platform
