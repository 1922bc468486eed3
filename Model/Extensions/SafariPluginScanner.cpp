/*
 * Finds Safari extension archives and turns the listed ones into items for a delegate. The walk
 * runs on the calling thread: for each archive it looks up the cache folder, an icon and the
 * bundle identifier, and passes them to reportArchive. That method drops unlisted archives,
 * examines the others on the same thread, and queues a block on the main queue that makes the
 * item. The completion is queued after those blocks. Group, parent and delegate are held weakly,
 * so a caller must keep the group and the delegate alive until the completion has run.
 */
#include "Model/Extensions/SafariPluginScanner.h"

#include "Core/FileItem.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/BrowserFolderListing.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/SafariExtensionsList.h"
#include "Model/Extensions/SafariPluginExtItem.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/DirectoryEnumerator.h"

#include <QFileInfo>

std::shared_ptr<SafariPluginScanner> SafariPluginScanner::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
{
    return std::make_shared<SafariPluginScanner>(group, parent);
}

SafariPluginScanner::SafariPluginScanner(
    const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent)
    : m_group(group)
    , m_parent(parent)
    , m_appsPath(SafariExtensionsList::extensionsFolderPath())
    , m_cachesPath(PathsGenerator::joinPath(PathsGenerator::GetInstance().getHomeDirectory(),
          QStringLiteral("/Library/Caches/com.apple.Safari/Extensions/")))
{
}

void SafariPluginScanner::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    // Set before the walk, because the blocks that reportArchive queues read it.
    m_delegate = delegate;
    // Capturing the bare this is enough, since enumerateDirectory calls the callback only before
    // it returns.
    enumerateDirectory(m_appsPath,
        [this](const QString& path, Platform::ListedEntry::Kind kind, const QImage& icon,
            const std::shared_ptr<DepFileItem>& cache,
            const QString& bundleId) { reportArchive(path, kind, icon, cache, bundleId); });
    // Every item block was queued during the walk, so on the serial main queue the completion runs
    // after the last addItem. It is queued even when nothing was found.
    if (completion)
        Platform::DispatchQueue::main()->async(std::move(completion));
}

void SafariPluginScanner::enumerateDirectory(const QString& folder, const FoundArchive& found)
{
    using Kind = Platform::ListedEntry::Kind;
    if (!found)
        return;
    // The cache folder is listed once before the walk, so an archive without a cache is ruled out
    // without a look at the disk for each one.
    const BrowserFolderListing caches = BrowserFolderListing::of(m_cachesPath);
    Platform::DirectoryEnumerator walk(folder);
    while (const auto entry = walk.nextObject()) {
        // suffix() is the part after the last dot and the comparison is case-sensitive:
        // "Foo.safariextz" passes, "Foo.SAFARIEXTZ" does not.
        if (QFileInfo(entry->name).suffix() != QLatin1String("safariextz"))
            continue;
        // The cache folder carries the archive's name with the other extension: "Foo.safariextz"
        // gives "Foo.safariextension". Only the name counts, so an archive deep in a subfolder
        // still has its cache directly under m_cachesPath.
        const QString cacheName
            = QString(entry->name).replace(QStringLiteral(".safariextz"), QStringLiteral(".safariextension"));
        const QString cacheFolder = PathsGenerator::joinPath(m_cachesPath, cacheName);
        std::shared_ptr<DepFileItem> cache;
        QImage icon;
        // The icons lie in the cache folder: where nothing lies at its path
        // (or the way to it is closed), none of them can be read.
        const auto cacheKind = caches.kindOf(cacheName);
        // No kind means the listing has no such entry, and both cache and icon stay null. An
        // Unknown kind does not settle the matter, so only then is the path itself looked up.
        if (cacheKind
            && (*cacheKind != Kind::Unknown
                || NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(cacheFolder))) {
            if (const auto tree = FileItem::createTreeForListedEntry(cacheFolder, 0, *cacheKind))
                cache = DepFileItem::initWithFileItem(tree, 8);
            // The first image that can be read wins, in this order and not by size: with only
            // "/Icon-64.png" and "/Icon-128.png" present, the 64 one is taken. If none can be
            // read, the icon stays null and the archive is still reported.
            for (const char* name : { "/Icon.png", "/Icon-48.png", "/Icon-64.png", "/Icon-32.png", "/Icon-96.png",
                     "/Icon-128.png", "/Icon-256.png" }) {
                icon = BrowserFiles::readIcon(PathsGenerator::joinPath(cacheFolder, QString::fromLatin1(name)));
                if (!icon.isNull())
                    break;
            }
        }
        // What the walk read of the archive is what a look at its path
        // would tell.
        const Kind archiveKind = entry->values.isSymbolicLink ? Kind::SymbolicLink
            : entry->values.isDirectory                       ? Kind::Folder
                                                              : Kind::File;
        // The kind passed on tests for a link first, so a link counts as a link even if the walk
        // also marks it as a directory.
        found(entry->path, archiveKind, icon, cache, getBundleIdForSafariExtensionWithName(entry->name));
    }
}

QString SafariPluginScanner::getBundleIdForSafariExtensionWithName(const QString& archiveName)
{
    // Once read, the entries are kept for the scanner's lifetime, so later changes to the file are
    // not seen by this scanner.
    if (!m_extensionForName) {
        // Not kept when unreadable: the next archive reads the file again.
        if (const auto data = BrowserFiles::read(SafariExtensionsList::extensionsPlistPath()))
            m_extensionForName = SafariExtensionsList::entriesByArchiveName(*data);
    }
    if (!m_extensionForName)
        return {};
    // An archive that is not listed gives an empty map and hence an invalid variant. That, like an
    // identifier that is not a string, ends as a null string, which reportArchive takes as not
    // installed.
    const QVariant identifier = m_extensionForName->value(archiveName).value(QStringLiteral("Bundle Identifier"));
    return identifier.typeId() == QMetaType::QString ? identifier.toString() : QString();
}

void SafariPluginScanner::reportArchive(const QString& path, Platform::ListedEntry::Kind kind, const QImage& icon,
    const std::shared_ptr<DepFileItem>& cache, const QString& bundleId)
{
    // An archive Safari does not list is not installed.
    if (bundleId.isNull() || path.isNull())
        return;
    // Examined here rather than on the main queue, which makes the items.
    std::shared_ptr<DepFileItem> archive;
    // When no tree can be made for the archive, archive stays null and the item is still created.
    if (const auto tree = FileItem::createTreeForListedEntry(path, -1, kind))
        archive = DepFileItem::initWithFileItem(tree, 3);
    // The block needs a strong reference: the scan may be over and its caller's reference gone
    // before the main queue gets to it.
    const auto self = shared_from_this();
    Platform::DispatchQueue::main()->async([self, path, icon, cache, bundleId, archive] {
        // Locked when the block runs, not when it is queued: if the group or the delegate has gone
        // by then, the found archive is dropped.
        const auto group = self->m_group.lock();
        const auto delegate = self->m_delegate.lock();
        if (!group || !delegate)
            return;
        // Cuts at the last dot only, so "My.Tool.safariextz" is shown as "My.Tool".
        const QString name = QFileInfo(path).completeBaseName();
        AppReport::shared().updateStatus(QStringLiteral("Add Safari extension \"%1\" (%2)").arg(name, bundleId));
        const auto item = SafariPluginExtItem::initWithGroup(group, path, icon, bundleId, name);
        item->addDepItem(archive);
        item->addDepItem(cache);
        const auto parent = self->m_parent.lock();
        // A scan started on behalf of a parent scanner reports under the parent; without one, or
        // once it is gone, the scanner names itself.
        delegate->addItem(item, parent ? parent : std::shared_ptr<ExtScanner>(self));
    });
}
