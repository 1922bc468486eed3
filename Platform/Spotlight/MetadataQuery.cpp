#include "Platform/Spotlight/MetadataQuery.h"

#include "Platform/Foundation/PathText.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Slices.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FolderListing.h"
#include "Platform/Foundation/PropertyListCache.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/Spotlight/WalkedFolders.h"
#include "Platform/Workspace/FilePackages.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <atomic>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Platform {

// The state of one start of a query, shared with its background walk so
// that the walk may outlive a stopped or destroyed query.
struct MetadataQuery::Run {
    mutable std::mutex mutex;
    QList<MetadataItem> results;
    bool gathering = true;
    bool stopped = false;
    std::atomic<bool> cancelled { false };
};

namespace {

std::atomic<quint64> nextIdentifier { 1 };
std::atomic<std::size_t> walkingThreadCount { 4 };

QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1).toLower() : QString();
}

bool isApplicationBundleName(const QString& name)
{
    return name.size() > 4 && name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

QString packageContentType(const QString& name)
{
    if (isApplicationBundleName(name))
        return QStringLiteral("com.apple.application-bundle");
    static const QHash<QString, QString> types {
        { QStringLiteral("bundle"), QStringLiteral("com.apple.bundle") },
        { QStringLiteral("framework"), QStringLiteral("com.apple.framework") },
        { QStringLiteral("plugin"), QStringLiteral("com.apple.plugin") },
        { QStringLiteral("prefpane"), QStringLiteral("com.apple.systempreference.prefpane") },
        { QStringLiteral("kext"), QStringLiteral("com.apple.kernel-extension") },
    };
    return types.value(extensionOf(name), QStringLiteral("com.apple.package"));
}

QString fileContentType(const QString& name)
{
    static const QHash<QString, QString> types {
        { QStringLiteral("dmg"), QStringLiteral("com.apple.disk-image-udif") },
        { QStringLiteral("pkg"), QStringLiteral("com.apple.installer-package-archive") },
        { QStringLiteral("mpkg"), QStringLiteral("com.apple.installer-package-archive") },
        { QStringLiteral("ipa"), QStringLiteral("com.apple.itunes.ipa") },
        { QStringLiteral("plist"), QStringLiteral("com.apple.property-list") },
        { QStringLiteral("icns"), QStringLiteral("com.apple.icns") },
        { QStringLiteral("png"), QStringLiteral("public.png") },
        { QStringLiteral("txt"), QStringLiteral("public.plain-text") },
        { QStringLiteral("zip"), QStringLiteral("public.zip-archive") },
    };
    return types.value(extensionOf(name), QStringLiteral("public.data"));
}

// A folder the walk is in; never a link, neither the scope nor below. Its
// entries come from its listing, read now or kept from before.
struct ListedFolder {
    WalkedFolders::Ref listing;
    // The folder itself while it is walked, when it was read now; its
    // entries are asked about by their whole paths otherwise.
    std::unique_ptr<FolderListing> reading;
    QString path;
    QString prefix; // the path ending with "/"
    QByteArray encodedPrefix;
    // A package by its name alone; its mark is read only when asked.
    bool packageByName = false;
    std::size_t position = 0;
    std::uint32_t slotIndex = 0;

    ListedFolder(QString folderPath, const QByteArray& encodedPath, bool package)
        : path(std::move(folderPath))
        , prefix(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'))
        , encodedPrefix(encodedPath.endsWith('/') ? encodedPath : encodedPath + '/')
        , packageByName(package)
    {
    }
    ListedFolder(const ListedFolder&) = delete;
    ListedFolder& operator=(const ListedFolder&) = delete;

    bool next(WalkedFolders::Entry& entry) { return listing->next(position, slotIndex, entry); }

    // Where an entry of the folder is asked about: relative to the folder
    // or by its whole path (in `buffer`).
    int at() const { return reading ? reading->descriptor() : AT_FDCWD; }
    const char* nameOrPath(const char* name, QByteArray& buffer) const
    {
        if (reading)
            return name;
        buffer = encodedPrefix;
        buffer.append(name);
        return buffer.constData();
    }

    bool isMarkedPackage() const
    {
        if (const std::optional<bool> mark = listing->packageMark())
            return *mark;
        const bool marked = FilePackages::hasPackageMark(path);
        listing->setPackageMark(marked);
        return marked;
    }
};

// One entry met by the walk. Its kind is the one its folder's listing gave;
// the disk is asked about it (its sizes, a folder's package mark) only when
// something needs to know.
class WalkEntry {
public:
    WalkEntry(const ListedFolder& folder, const char* encodedName, QString name, unsigned char type)
        : name(std::move(name))
        , m_folder(folder)
        , m_encodedName(encodedName)
        , m_type(type)
    {
    }

    const QString name;

    // Made at the first question: of most files in a listing only the name
    // is asked, whether the predicate takes them.
    const QString& path()
    {
        if (m_path.isNull())
            m_path = m_folder.prefix + name;
        return m_path;
    }

    // False when the entry went, or cannot be read, since its folder was
    // listed.
    bool knowsKind() { return m_type != DT_UNKNOWN || values(); }
    bool isLink() const { return m_type == DT_LNK; }
    bool isFolder() const { return m_type == DT_DIR; }
    bool isPlainFile() const { return m_type == DT_REG; }

    bool isPackage()
    {
        if (!m_isPackage)
            m_isPackage
                = isFolder() && (FilePackages::hasPackageExtension(name) || FilePackages::hasPackageMark(path()));
        return *m_isPackage;
    }

    // An application bundle, told by its name alone: ".app" is a package
    // extension.
    bool isApplicationBundle() { return isFolder() && isApplicationBundleName(name) && isPackage(); }

    // The entry's own values (never a link's target); none when it cannot
    // be read.
    const ResourceValues* values()
    {
        if (!m_valuesRead) {
            m_valuesRead = true;
            struct statx stx { };
            QByteArray buffer;
            if (statx(m_folder.at(), m_folder.nameOrPath(m_encodedName, buffer), AT_SYMLINK_NOFOLLOW,
                    STATX_BASIC_STATS | STATX_BTIME, &stx)
                == 0) {
                m_values = FileManager::resourceValuesFromStatx(stx, name);
                m_type = m_values->isSymbolicLink ? DT_LNK
                    : m_values->isDirectory       ? DT_DIR
                    : m_values->isRegularFile     ? DT_REG
                                                  : DT_UNKNOWN;
                if (m_type == DT_UNKNOWN)
                    m_type = DT_FIFO; // any other kind: neither file, folder nor link
            }
        }
        return m_values ? &*m_values : nullptr;
    }

private:
    const ListedFolder& m_folder;
    const char* const m_encodedName;
    QString m_path;
    unsigned char m_type;
    std::optional<bool> m_isPackage;
    std::optional<ResourceValues> m_values;
    bool m_valuesRead = false;
};

// The attributes of an entry, read only when asked for.
class Candidate {
public:
    explicit Candidate(WalkEntry& entry)
        : m_entry(entry)
    {
    }

    QString attribute(const QString& name)
    {
        if (name == MetadataAttributes::FSName)
            return m_entry.name;
        if (name == MetadataAttributes::Path)
            return m_entry.path();
        if (name == MetadataAttributes::DisplayName)
            return displayName();
        if (name == MetadataAttributes::ContentType)
            return contentType();
        if (name == MetadataAttributes::CFBundleIdentifier)
            return bundleIdentifier();
        return {};
    }

    // The item without a package's sizes, which the walk adds up as it goes
    // through the package (see BundleSizes); none for a file that cannot be
    // read any more.
    std::optional<MetadataItem> makeItem()
    {
        MetadataItem item;
        if (m_entry.isPlainFile()) {
            const ResourceValues* values = m_entry.values();
            if (!values)
                return std::nullopt;
            insertSizes(item, values->fileSize, values->totalAllocatedSize);
        }
        item.attributes.insert(MetadataAttributes::Path, m_entry.path());
        item.attributes.insert(MetadataAttributes::FSName, m_entry.name);
        item.attributes.insert(MetadataAttributes::DisplayName, displayName());
        item.attributes.insert(MetadataAttributes::ContentType, contentType());
        const QString identifier = bundleIdentifier();
        if (!identifier.isNull())
            item.attributes.insert(MetadataAttributes::CFBundleIdentifier, identifier);
        return item;
    }

    static void insertSizes(MetadataItem& item, uint64_t logical, uint64_t allocated)
    {
        item.attributes.insert(MetadataAttributes::FSSize, qint64(logical));
        item.attributes.insert(MetadataAttributes::LogicalSize, qint64(logical));
        item.attributes.insert(MetadataAttributes::PhysicalSize, qint64(allocated));
    }

private:
    QString displayName()
    {
        // Application bundles are shown without their extension.
        if (m_entry.isApplicationBundle())
            return m_entry.name.chopped(4);
        return m_entry.name;
    }

    QString contentType()
    {
        if (m_entry.isLink())
            return QStringLiteral("public.symlink");
        if (m_entry.isPackage())
            return packageContentType(m_entry.name);
        if (m_entry.isFolder())
            return QStringLiteral("public.folder");
        return fileContentType(m_entry.name);
    }

    QString bundleIdentifier()
    {
        if (!m_bundleIdentifier) {
            m_bundleIdentifier = QString();
            if (m_entry.isPackage()) {
                const QString infoPath = Bundle::infoPlistPathForBundle(m_entry.path());
                // Only a regular file is read: a pipe or device there would
                // hold the walk for ever.
                if (!infoPath.isEmpty() && QFileInfo(infoPath).isFile()) {
                    const auto info = PropertyListCache::readFile(infoPath);
                    const QVariant value
                        = info ? info->toMap().value(QStringLiteral("CFBundleIdentifier")) : QVariant();
                    if (value.typeId() == QMetaType::QString)
                        m_bundleIdentifier = value.toString();
                }
            }
        }
        return *m_bundleIdentifier;
    }

    WalkEntry& m_entry;
    std::optional<QString> m_bundleIdentifier;
};

// A package found by the query, its sizes summed from the entries the walk
// meets inside it, as a walk of the package alone would: hidden entries
// count, and a file's hard links count once within the package.
struct BundleSizes {
    QString path;
    qsizetype resultIndex = 0;
    uint64_t logical = 0;
    uint64_t allocated = 0;
    QSet<std::pair<uint64_t, uint64_t>> seenHardLinks;

    void add(const ResourceValues& values)
    {
        if (!values.isDirectory && values.linkCount >= 2) {
            const auto key = std::make_pair(values.device, values.inode);
            if (seenHardLinks.contains(key))
                return;
            seenHardLinks.insert(key);
        }
        allocated += values.totalAllocatedSize;
        if (values.isRegularFile)
            logical += values.fileSize;
    }
};

// The version of a folder, never of a link's target; none when it is no
// folder (a folder that became a link since it was listed is not entered)
// or cannot be seen.
std::optional<FileVersion> folderVersion(int descriptor, const char* nameOrPath)
{
    struct statx stx { };
    if (statx(descriptor, nameOrPath, AT_SYMLINK_NOFOLLOW,
            STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME, &stx)
            != 0
        || !S_ISDIR(stx.stx_mode))
        return std::nullopt;
    return FileVersion { makedev(stx.stx_dev_major, stx.stx_dev_minor), ino_t(stx.stx_ino), off_t(stx.stx_size),
        { stx.stx_mtime.tv_sec, stx.stx_mtime.tv_nsec }, { stx.stx_ctime.tv_sec, stx.stx_ctime.tv_nsec } };
}

// Whether the walk can do anything with an entry that is no folder, outside
// a package it sizes: none but those the predicate takes, and those only
// outside packages (where only applications count) and when not hidden.
// What the predicate reads of such an entry (its name, path, kind, content
// type) is told by its folder's listing alone.
bool mattersOutsideSizing(const ListedFolder& folder, const char* name, unsigned char type, bool insidePackage,
    const MetadataPredicate& predicate)
{
    if (name[0] == '.' || insidePackage)
        return false;
    WalkEntry entry(folder, name, QString::fromUtf8(name), type);
    Candidate candidate(entry);
    return predicate.evaluate([&candidate](const QString& attribute) { return candidate.attribute(attribute); });
}

// The folder's listing read afresh from its open descriptor (`folder.reading`):
// every entry when `complete`, otherwise only those the walk of the
// predicate can use (see WalkedFolders::Listing). It may stand for the
// folder only when the folder was at rest at `version` and was read to its
// end.
WalkedFolders::Ref readListing(const ListedFolder& folder, const FileVersion& version, bool complete,
    bool insidePackage, const MetadataPredicate& predicate, const WalkedFolders::Listing* earlier)
{
    WalkedFolders::Builder builder;
    errno = 0;
    while (const struct dirent64* raw = folder.reading->next()) {
        if (std::strcmp(raw->d_name, ".") == 0 || std::strcmp(raw->d_name, "..") == 0)
            continue;
        if (complete || WalkedFolders::mayBeFolder(raw->d_type)
            || mattersOutsideSizing(folder, raw->d_name, raw->d_type, insidePackage, predicate))
            builder.add(raw->d_name, raw->d_type);
    }
    const bool readToTheEnd = errno == 0;
    return builder.make(version, readToTheEnd && !version.isRecent(), complete, earlier);
}

// Gives the folder its listing: the one kept in its slot while the folder
// has the version it was read at (and it holds every entry, if asked),
// otherwise the folder read afresh and kept there. False when the folder
// cannot be opened.
bool takeListing(ListedFolder& folder, int at, const char* nameOrPath, const FileVersion& version,
    WalkedFolders::Slot& slot, bool complete, bool insidePackage, const MetadataPredicate& predicate,
    FolderListing::Buffers& spareBuffers)
{
    WalkedFolders::Ref kept = slot.load();
    if (kept && kept->isTrusted() && kept->version() == version && (kept->isComplete() || !complete)) {
        folder.listing = std::move(kept);
        return true;
    }
    const int descriptor = openat(at, nameOrPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    folder.reading = std::make_unique<FolderListing>(descriptor, spareBuffers);
    folder.listing
        = readListing(folder, version, complete, insidePackage || folder.packageByName, predicate, kept.get());
    folder.reading->returnBuffer(spareBuffers);
    slot.store(folder.listing);
    return true;
}

// The results of a scope's entries, walked on a few threads, joined in the
// order of the entries: the results of the first entry not yet done go to
// the query as they come, the others wait for it, so the query holds a
// part of the results of a walk of one entry after another at any moment
// (what a query stopped midway keeps).
class ResultsInOrder {
public:
    ResultsInOrder(const std::shared_ptr<MetadataQuery::Run>& run, size_t entries)
        : m_run(run)
        , m_waiting(entries)
        , m_done(entries, false)
    {
    }

    // False once the query was stopped: the walk ends.
    bool add(size_t entry, QList<MetadataItem>& items)
    {
        std::lock_guard lock(m_mutex);
        if (entry != m_first) {
            m_waiting[entry].append(std::move(items));
            items.clear();
            return true;
        }
        return handOver(items);
    }

    void finish(size_t entry)
    {
        std::lock_guard lock(m_mutex);
        m_done[entry] = true;
        while (m_first < m_done.size() && m_done[m_first]) {
            if (++m_first < m_done.size())
                handOver(m_waiting[m_first]);
        }
    }

private:
    bool handOver(QList<MetadataItem>& items)
    {
        std::lock_guard lock(m_run->mutex);
        if (m_run->stopped)
            return false;
        m_run->results.append(std::move(items));
        items.clear();
        return true;
    }

    const std::shared_ptr<MetadataQuery::Run> m_run;
    std::mutex m_mutex;
    std::vector<QList<MetadataItem>> m_waiting;
    std::vector<bool> m_done;
    size_t m_first = 0;
};

// Packages are entered too, as the Mac's index sees into them, but only the
// applications inside them (login items, helpers, bundled applications, at
// any depth) are reported: the rest of a package is its own business. One
// walk finds the results and sums the packages' sizes; a result is handed
// over, in walk order, once its sizes are known.
//
// The walk takes each entry's kind from its folder's listing: it asks the
// disk about an entry only for what the predicate or a result needs (a
// folder's package mark, a file's sizes) and about every entry inside a
// package it reports, whose sizes it adds up. A folder's listing is the one
// kept from an earlier walk while the folder is at rest (WalkedFolders).
//
// This walks one entry of the scope and everything below it; the entries
// of a scope have nothing to do with one another (no package holds two of
// them, the scope counting as none), so each is walked on its own.
void walkScopeEntry(const ListedFolder& scope, const WalkedFolders::Entry& top, const MetadataPredicate& predicate,
    const std::shared_ptr<MetadataQuery::Run>& run, const std::function<bool(QList<MetadataItem>&)>& handOver)
{
    // The listing buffers of folders already left, for the next ones.
    FolderListing::Buffers spareBuffers;
    // The folders being listed below the scope.
    std::vector<std::unique_ptr<ListedFolder>> folders;
    // The found packages on the way down, outermost first.
    std::vector<BundleSizes> sizing;
    // Results of this walk not handed over yet, from the first whose sizes
    // are still being summed.
    QList<MetadataItem> pending;
    qsizetype firstPending = 0;
    // A hidden folder entered only for the sizes of the packages around it.
    QString hiddenFolder;

    const auto finishSizing = [&](const QString* nextPath) {
        while (!sizing.empty() && (!nextPath || !PathText::isSameOrInside(*nextPath, sizing.back().path))) {
            const BundleSizes& done = sizing.back();
            Candidate::insertSizes(pending[done.resultIndex - firstPending], done.logical, done.allocated);
            sizing.pop_back();
        }
        const qsizetype ready = sizing.empty() ? firstPending + pending.size() : sizing.front().resultIndex;
        if (ready == firstPending)
            return true;
        QList<MetadataItem> items(std::make_move_iterator(pending.begin()),
            std::make_move_iterator(pending.begin() + (ready - firstPending)));
        pending.remove(0, ready - firstPending);
        firstPending = ready;
        return handOver(items);
    };
    // Whether a folder on the way down, below the scope, is a package.
    const auto insidePackage = [&folders](bool byNameOnly) {
        for (const auto& folder : folders) {
            if (folder->packageByName || (!byNameOnly && folder->isMarkedPackage()))
                return true;
        }
        return false;
    };

    bool topTaken = false;
    while (true) {
        if (run->cancelled.load(std::memory_order_relaxed))
            return;
        const ListedFolder* parent = &scope;
        WalkedFolders::Entry listed;
        if (!topTaken) {
            topTaken = true;
            listed = top;
        } else {
            if (folders.empty())
                break;
            ListedFolder& folder = *folders.back();
            if (!folder.next(listed)) {
                folders.pop_back();
                continue;
            }
            parent = &folder;
        }
        WalkEntry entry(*parent, listed.name, QString::fromUtf8(listed.name), listed.type);
        if (!entry.knowsKind())
            continue;
        if (!finishSizing(&entry.path()))
            return;
        if (!sizing.empty()) {
            const ResourceValues* values = entry.values();
            // Gone since the folder was listed: not an entry.
            if (!values)
                continue;
            for (BundleSizes& bundle : sizing)
                bundle.add(*values);
        }
        bool enter = entry.isFolder();
        // An unchanged folder costs one look; one that changed is read
        // again, entirely inside a package being sized, whose every entry
        // is asked for its sizes.
        const auto descend = [&] {
            if (!enter || !listed.slot)
                return;
            QByteArray buffer;
            const char* nameOrPath = parent->nameOrPath(listed.name, buffer);
            const std::optional<FileVersion> version = folderVersion(parent->at(), nameOrPath);
            if (!version)
                return;
            auto folder = std::make_unique<ListedFolder>(
                entry.path(), parent->encodedPrefix + listed.name, FilePackages::hasPackageExtension(entry.name));
            if (takeListing(*folder, parent->at(), nameOrPath, *version, *listed.slot, !sizing.empty(),
                    insidePackage(true), predicate, spareBuffers))
                folders.push_back(std::move(folder));
        };
        if (!hiddenFolder.isEmpty()) {
            if (PathText::isSameOrInside(entry.path(), hiddenFolder)) {
                descend();
                continue;
            }
            hiddenFolder.clear();
        }
        if (entry.name.startsWith(QLatin1Char('.'))) {
            if (entry.isFolder()) {
                if (sizing.empty())
                    enter = false;
                else
                    hiddenFolder = entry.path();
            }
            descend();
            continue;
        }
        // Inside a package only applications are reported; a package's mark
        // is read only for an entry the predicate takes.
        const bool application = entry.isApplicationBundle();
        if (!application && insidePackage(true)) {
            descend();
            continue;
        }
        Candidate candidate(entry);
        const bool matches
            = predicate.evaluate([&candidate](const QString& attribute) { return candidate.attribute(attribute); });
        if (!matches || (!application && insidePackage(false))) {
            descend();
            continue;
        }
        std::optional<MetadataItem> item = candidate.makeItem();
        if (!item)
            continue;
        if (entry.isPackage())
            sizing.push_back(BundleSizes { entry.path(), firstPending + pending.size(), 0, 0, {} });
        pending.append(std::move(*item));
        if (!finishSizing(&entry.path()))
            return;
        descend();
    }
    if (!run->cancelled.load(std::memory_order_relaxed))
        finishSizing(nullptr);
}

// The scope's entries are walked on a few threads, their results joined in
// the order of the scope's listing, so the results are those of a walk of
// one entry after another whatever the count of threads.
void walkScope(const QString& scope, const MetadataPredicate& predicate, const std::shared_ptr<MetadataQuery::Run>& run,
    WalkedFolders::Tree& kept)
{
    const QByteArray encodedScope = QFile::encodeName(scope);
    const std::optional<FileVersion> version = folderVersion(AT_FDCWD, encodedScope.constData());
    if (!version)
        return;
    FolderListing::Buffers spareBuffers;
    // The scope itself counts as no package, since it is no entry of the
    // walk.
    ListedFolder folder(scope, encodedScope, false);
    if (!takeListing(folder, AT_FDCWD, encodedScope.constData(), *version, kept.scopeSlot(encodedScope), false, false,
            predicate, spareBuffers))
        return;
    std::vector<WalkedFolders::Entry> entries;
    for (WalkedFolders::Entry entry; folder.next(entry);)
        entries.push_back(entry);
    ResultsInOrder results(run, entries.size());
    performInSlices(entries.size(), MetadataQuery::walkingThreads(), [&](size_t index) {
        walkScopeEntry(folder, entries[index], predicate, run,
            [&results, index](QList<MetadataItem>& items) { return results.add(index, items); });
        results.finish(index);
    });
}

} // namespace

MetadataQuery::MetadataQuery()
    : m_identifier(nextIdentifier.fetch_add(1))
{
}

MetadataQuery::~MetadataQuery()
{
    stop();
}

std::size_t MetadataQuery::walkingThreads()
{
    return walkingThreadCount.load();
}

void MetadataQuery::setWalkingThreads(std::size_t threads)
{
    walkingThreadCount = std::max<std::size_t>(threads, 1);
}

quint64 MetadataQuery::senderOfNotification(const Notification& notification)
{
    return notification.userInfo.value(SenderKey).toULongLong();
}

bool MetadataQuery::setPredicateFormat(const QString& format, const QStringList& arguments)
{
    m_predicate = MetadataPredicate::predicateWithFormat(format, arguments);
    return m_predicate.isValid();
}

QStringList MetadataQuery::resolvedScopeFolders(const QStringList& scopes)
{
    static const QStringList computerFolders { QStringLiteral("/Applications"), QStringLiteral("/Library"),
        QStringLiteral("/System"), QStringLiteral("/Users"), QStringLiteral("/Volumes") };
    QStringList folders;
    for (const QString& scope : scopes.isEmpty() ? QStringList { LocalComputerScope } : scopes) {
        // The index of the root folder is the index of the computer: the
        // system's own folders (/usr, /bin, /private, /dev) are not in it.
        if (scope == LocalComputerScope || PathText::withoutTrailingSlashes(scope) == QLatin1String("/"))
            folders += computerFolders;
        else if (scope == UserHomeScope)
            folders += SearchPaths::homeDirectoryForCurrentUser();
        else if (scope.startsWith(QLatin1Char('/')))
            folders += PathText::withoutTrailingSlashes(scope);
    }
    // A folder inside another scope would only be walked twice.
    std::sort(folders.begin(), folders.end());
    QStringList outermost;
    for (const QString& folder : folders) {
        const bool nested = std::any_of(outermost.begin(), outermost.end(),
            [&folder](const QString& outer) { return PathText::isSameOrInside(folder, outer); });
        if (!nested)
            outermost.append(folder);
    }
    return outermost;
}

bool MetadataQuery::start()
{
    if (!m_predicate.isValid() || isGathering())
        return false;
    if (m_run) {
        std::lock_guard lock(m_run->mutex);
        m_run->stopped = true;
    }
    auto run = std::make_shared<Run>();
    m_run = run;
    m_started = true;
    const QStringList folders = resolvedScopeFolders(m_searchScopes);
    const MetadataPredicate predicate = m_predicate;
    const quint64 identifier = m_identifier;
    DispatchQueue::global()->async([run, folders, predicate, identifier, gathered = m_gatheredHandler] {
        const std::shared_ptr<WalkedFolders::Tree> kept
            = WalkedFolders::treeForPredicate(predicate.predicateFormat(), predicate.arguments());
        for (const QString& folder : folders) {
            walkScope(folder, predicate, run, *kept);
            if (run->cancelled.load())
                return;
        }
        if (gathered) {
            bool stopped = false;
            {
                std::lock_guard lock(run->mutex);
                stopped = run->stopped;
            }
            if (!stopped)
                gathered();
        }
        dispatchAsyncMain([run, identifier] {
            {
                std::lock_guard lock(run->mutex);
                if (run->stopped)
                    return;
                run->gathering = false;
            }
            NotificationCenter::defaultCenter().post(
                DidFinishGatheringNotification, { { SenderKey, QVariant::fromValue<qulonglong>(identifier) } });
        });
    });
    return true;
}

void MetadataQuery::stop()
{
    if (!m_run)
        return;
    std::lock_guard lock(m_run->mutex);
    m_run->stopped = true;
    m_run->gathering = false;
    m_run->cancelled.store(true);
}

bool MetadataQuery::isStarted() const
{
    return m_started;
}

bool MetadataQuery::isGathering() const
{
    if (!m_run)
        return false;
    std::lock_guard lock(m_run->mutex);
    return m_run->gathering;
}

bool MetadataQuery::isStopped() const
{
    if (!m_run)
        return false;
    std::lock_guard lock(m_run->mutex);
    return m_run->stopped;
}

int MetadataQuery::resultCount() const
{
    if (!m_run)
        return 0;
    std::lock_guard lock(m_run->mutex);
    return int(m_run->results.size());
}

MetadataItem MetadataQuery::resultAtIndex(int index) const
{
    if (!m_run)
        return {};
    std::lock_guard lock(m_run->mutex);
    if (index < 0 || index >= m_run->results.size())
        return {};
    return m_run->results.at(index);
}

QList<MetadataItem> MetadataQuery::results() const
{
    if (!m_run)
        return {};
    std::lock_guard lock(m_run->mutex);
    return m_run->results;
}

} // namespace Platform
