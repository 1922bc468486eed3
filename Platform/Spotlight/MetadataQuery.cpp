#include "Platform/Spotlight/MetadataQuery.h"

#include "Platform/Foundation/PathText.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/PropertyListCache.h"
#include "Platform/Foundation/SearchPaths.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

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

// One entry met by the walk, its attributes read only when asked for.
class Candidate {
public:
    explicit Candidate(const DirectoryEntry& entry)
        : m_entry(entry)
    {
    }

    QString attribute(const QString& name)
    {
        if (name == MetadataAttributes::FSName)
            return m_entry.name;
        if (name == MetadataAttributes::Path)
            return m_entry.path;
        if (name == MetadataAttributes::DisplayName)
            return displayName();
        if (name == MetadataAttributes::ContentType)
            return contentType();
        if (name == MetadataAttributes::CFBundleIdentifier)
            return bundleIdentifier();
        return {};
    }

    // The item without a package's sizes, which the walk adds up as it goes
    // through the package (see BundleSizes).
    MetadataItem makeItem()
    {
        MetadataItem item;
        item.attributes.insert(MetadataAttributes::Path, m_entry.path);
        item.attributes.insert(MetadataAttributes::FSName, m_entry.name);
        item.attributes.insert(MetadataAttributes::DisplayName, displayName());
        item.attributes.insert(MetadataAttributes::ContentType, contentType());
        const QString identifier = bundleIdentifier();
        if (!identifier.isNull())
            item.attributes.insert(MetadataAttributes::CFBundleIdentifier, identifier);
        if (isPlainFile())
            insertSizes(item, m_entry.values.fileSize, m_entry.values.totalAllocatedSize);
        return item;
    }

    bool isPackage() const { return !isLink() && m_entry.values.isDirectory && m_entry.isPackage; }

    static void insertSizes(MetadataItem& item, uint64_t logical, uint64_t allocated)
    {
        item.attributes.insert(MetadataAttributes::FSSize, qint64(logical));
        item.attributes.insert(MetadataAttributes::LogicalSize, qint64(logical));
        item.attributes.insert(MetadataAttributes::PhysicalSize, qint64(allocated));
    }

private:
    bool isLink() const { return m_entry.values.isSymbolicLink; }
    bool isPlainFile() const { return !isLink() && m_entry.values.isRegularFile; }

    QString displayName() const
    {
        // Application bundles are shown without their extension.
        if (isPackage() && isApplicationBundleName(m_entry.name))
            return m_entry.name.chopped(4);
        return m_entry.name;
    }

    QString contentType() const
    {
        if (isLink())
            return QStringLiteral("public.symlink");
        if (isPackage())
            return packageContentType(m_entry.name);
        if (m_entry.values.isDirectory)
            return QStringLiteral("public.folder");
        return fileContentType(m_entry.name);
    }

    QString bundleIdentifier()
    {
        if (!m_bundleIdentifier) {
            m_bundleIdentifier = QString();
            if (isPackage()) {
                const QString infoPath = Bundle::infoPlistPathForBundle(m_entry.path);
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

    const DirectoryEntry& m_entry;
    std::optional<QString> m_bundleIdentifier;
};

bool isApplicationBundle(const DirectoryEntry& entry)
{
    return !entry.values.isSymbolicLink && entry.values.isDirectory && entry.isPackage
        && isApplicationBundleName(entry.name);
}

// A package found by the query, its sizes summed from the entries the walk
// meets inside it, as a walk of the package alone would: hidden entries
// count, and a file's hard links count once within the package.
struct BundleSizes {
    QString path;
    qsizetype resultIndex = 0;
    uint64_t logical = 0;
    uint64_t allocated = 0;
    QSet<std::pair<uint64_t, uint64_t>> seenHardLinks;

    void add(const DirectoryEntry& entry)
    {
        if (!entry.values.isDirectory && entry.values.linkCount >= 2) {
            const auto key = std::make_pair(entry.values.device, entry.values.inode);
            if (seenHardLinks.contains(key))
                return;
            seenHardLinks.insert(key);
        }
        allocated += entry.values.totalAllocatedSize;
        if (entry.values.isRegularFile)
            logical += entry.values.fileSize;
    }
};

// Packages are entered too, as the Mac's index sees into them, but only the
// applications inside them (login items, helpers, bundled applications, at
// any depth) are reported: the rest of a package is its own business. One
// walk finds the results and sums the packages' sizes; a result is handed
// over, in walk order, once its sizes are known.
void walkScope(const QString& scope, const MetadataPredicate& predicate, const std::shared_ptr<MetadataQuery::Run>& run)
{
    DirectoryEnumerator walk(scope);
    // The packages on the way down to the current entry, outermost first.
    QStringList packages;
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
        std::lock_guard lock(run->mutex);
        if (run->stopped)
            return false;
        for (qsizetype index = firstPending; index < ready; ++index)
            run->results.append(std::move(pending[index - firstPending]));
        pending.remove(0, ready - firstPending);
        firstPending = ready;
        return true;
    };

    while (auto entry = walk.nextObject()) {
        if (run->cancelled.load(std::memory_order_relaxed))
            return;
        while (!packages.isEmpty() && !PathText::isSameOrInside(entry->path, packages.last())) {
            packages.removeLast();
        }
        if (!finishSizing(&entry->path))
            return;
        for (BundleSizes& bundle : sizing)
            bundle.add(*entry);
        if (!hiddenFolder.isEmpty()) {
            if (PathText::isSameOrInside(entry->path, hiddenFolder))
                continue;
            hiddenFolder.clear();
        }
        if (entry->name.startsWith(QLatin1Char('.'))) {
            if (entry->values.isDirectory && !entry->values.isSymbolicLink) {
                if (sizing.empty())
                    walk.skipDescendants();
                else
                    hiddenFolder = entry->path;
            }
            continue;
        }
        const bool insidePackage = !packages.isEmpty();
        if (!entry->values.isSymbolicLink && entry->values.isDirectory && entry->isPackage)
            packages.append(entry->path);
        if (insidePackage && !isApplicationBundle(*entry))
            continue;
        Candidate candidate(*entry);
        if (!predicate.evaluate([&candidate](const QString& name) { return candidate.attribute(name); }))
            continue;
        if (candidate.isPackage())
            sizing.push_back(BundleSizes { entry->path, firstPending + pending.size(), 0, 0, {} });
        pending.append(candidate.makeItem());
        if (!finishSizing(&entry->path))
            return;
    }
    if (!run->cancelled.load(std::memory_order_relaxed))
        finishSizing(nullptr);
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
    DispatchQueue::global()->async([run, folders, predicate, identifier] {
        for (const QString& folder : folders) {
            walkScope(folder, predicate, run);
            if (run->cancelled.load())
                return;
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
