// One separation run: the applications of the scan enter the tree, the file
// search feeds the decision, the tree is settled and the results delivered.

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/FolderListings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/BundlesAtRest.h"
#include "Model/AppDependenciesSearch/DepSource.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ScanningDirectoryNameListener.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleGroupTree.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeWithBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByDomain.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/AppsList/AppsSearcherBase.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Slices.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::size_t>& bundleReadingThreads()
{
    static std::atomic<std::size_t> threads { DependenciesTreeSeparator::DefaultBundleReadingThreads };
    return threads;
}

// Whether the name is shaped like a bundle identifier: two levels or more
// of letters, digits, "-" and "_", none of digits alone (a version, "2.1").
bool isShapedLikeIdentifier(QStringView name)
{
    if (!name.contains(QLatin1Char('.')))
        return false;
    for (const QStringView level : name.tokenize(QLatin1Char('.'))) {
        bool letter = false;
        for (const QChar c : level) {
            if (c.isLetter() && c.unicode() < 128)
                letter = true;
            else if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
                return false;
        }
        if (!letter)
            return false;
    }
    return true;
}

// What the installed applications' identifiers spell: every two levels
// that follow each other in one ("com.vendor", "vendor.tool"), lower-cased,
// and each level in letters and digits; and the names the applications
// answer to, in letters and digits, without the versions' and helpers'
// words they end in.
struct InstalledSpellings {
    QSet<QString> neighbours;
    QSet<QString> levels;
    QSet<QString> nameStems;
};

void addInstalledSpellings(const std::shared_ptr<BundleTreeNode>& node, InstalledSpellings& spellings)
{
    for (const auto& child : node->getSubTrees()) {
        if (child->hasVisibleApps()) {
            const QStringList levels = child->getFullName().toLower().split(QLatin1Char('.'));
            for (qsizetype index = 0; index < levels.size(); ++index) {
                if (index > 0)
                    spellings.levels.insert(NamePreparedForSeparators(levels[index]).alphanumericName());
                if (index + 1 < levels.size())
                    spellings.neighbours.insert(levels[index] + QLatin1Char('.') + levels[index + 1]);
            }
            for (const auto& app : child->getAppInfos()) {
                for (const QString& name : { app->getBinaryName(), app->getDisplayName(),
                         app->getBundleNameFromBundle(), QFileInfo(app->getBundlePath()).completeBaseName() }) {
                    for (const QString& stem :
                        SeparatorByName::stemsOfApplicationName(NamePreparedForSeparators(name).alphanumericName()))
                        spellings.nameStems.insert(stem);
                }
            }
        }
        addInstalledSpellings(child, spellings);
    }
}

// Whether an identifier that the Library's folders spell is better left to
// the installed applications: its vendor is one of an installed
// application (whose helpers and updaters keep caches of their own), or
// it is part of an installed application's identifier ("vendor.tool" of
// "com.vendor.tool"), or an installed product's site written forwards
// ("tool.io" of "io.tool.…", "ink.ly" of "….inkly"), or a level of it
// is an installed application's name, alone or with a helper's or a
// platform's word ("toolhelper.com" of "Tool" under "com.vendor.tl"):
// vendors name a product's folders after its name as often as after its
// identifier.
bool isLeftToInstalledApplications(const QString& identifier, const InstalledSpellings& spellings)
{
    const QStringList levels = identifier.toLower().split(QLatin1Char('.'));
    if (spellings.neighbours.contains(levels[0] + QLatin1Char('.') + levels[1])
        || spellings.neighbours.contains(levels[1] + QLatin1Char('.') + levels[0])
        || spellings.levels.contains(NamePreparedForSeparators(identifier).alphanumericName()))
        return true;
    if (std::any_of(levels.cbegin() + 1, levels.cend(), [&spellings](const QString& level) {
            return spellings.levels.contains(NamePreparedForSeparators(level).alphanumericName());
        }))
        return true;
    return std::any_of(levels.cbegin(), levels.cend(), [&spellings](const QString& level) {
        const QString word = NamePreparedForSeparators(level).alphanumericName();
        for (const QString& stem : SeparatorByName::stemsOfApplicationName(word)) {
            if (spellings.nameStems.contains(stem) && SeparatorByName::isStemWithVariantWords(word, stem))
                return true;
        }
        return false;
    });
}

QStringList sortedKeys(const QHash<QString, bool>& table)
{
    QStringList keys = table.keys();
    keys.sort();
    return keys;
}

} // namespace

void DependenciesTreeSeparator::tryToFindDependenciesUsingDelegate(
    const std::shared_ptr<DependenciesTreeSeparatorDelegate>& delegate,
    const std::shared_ptr<Platform::DispatchQueue>& queueAfterApplications)
{
    std::shared_ptr<AppsSearcherBase> searcher = AppsSearcherBase::init();
    {
        std::lock_guard lock(m_lock);
        m_pDelegate = delegate;
        m_pAppsSearcher = searcher;
        m_pQueueAfterApplications = queueAfterApplications;
    }
    AppReport::shared().updateStatus(QStringLiteral("Start search apps..."));
    searcher->findAppsWithDelegate(shared_from_this());
}

void DependenciesTreeSeparator::setDelegate(const std::shared_ptr<DependenciesTreeSeparatorDelegate>& delegate)
{
    std::lock_guard lock(m_lock);
    m_pDelegate = delegate;
}

void DependenciesTreeSeparator::addUserSelectedApps(
    const QStringList& paths, const std::shared_ptr<DependenciesTreeSeparatorDelegate>& usingDelegate)
{
    setDelegate(usingDelegate);
    AppReport::shared().updateStatus(QStringLiteral("Processing old apps..."));
    clearDependensiesInTree(m_rootTreeElement);

    QHash<QString, std::shared_ptr<SeparatedBundleItem>> oldAllAddedApps;
    QHash<QString, bool> oldUserSelectedApps;
    {
        std::lock_guard lock(m_lock);
        oldAllAddedApps = std::exchange(m_arrAllAddedApps, {});
        oldUserSelectedApps = std::exchange(m_arrUserSelectedApps, {});
        m_arrNewUserSelectedApps.clear();
    }

    AppReport::shared().updateStatus(QStringLiteral("Adding new apps..."));
    for (const QString& path : paths) {
        if (!path.isNull())
            addNewUserSelectedAppWithPath(path);
    }
    for (const QString& path : sortedKeys(oldUserSelectedApps))
        addUserSelectedAppWithPath(path);
    QStringList oldPaths = oldAllAddedApps.keys();
    oldPaths.sort();
    for (const QString& path : oldPaths)
        addBundleWithPath(path);

    findAllDependenciesAndAddItToDelegate();
}

void DependenciesTreeSeparator::addNewUserSelectedAppWithPath(const QString& path)
{
    if (path.isNull())
        return;
    {
        std::lock_guard lock(m_lock);
        m_arrNewUserSelectedApps.insert(path, true);
    }
    addUserSelectedAppWithPath(path);
}

void DependenciesTreeSeparator::addUserSelectedAppWithPath(const QString& path)
{
    if (path.isNull())
        return;
    {
        std::lock_guard lock(m_lock);
        m_arrUserSelectedApps.insert(path, true);
    }
    addBundleWithPath(path);
}

// The applications searcher.

void DependenciesTreeSeparator::onFoundAppsPaths(const QStringList& paths)
{
    // Reading the bundles (the folders, the Info.plist files, the bundles
    // around them) is most of the work and asks nothing of the tree: it runs
    // on a few threads, and the items enter the tree one after another in
    // the order found, as a reading of one path after another gives them.
    // The applications' "Contents/PlugIns" are listed there too, for the
    // look for browser extensions as each application is placed.
    std::vector<std::vector<std::shared_ptr<BundleDepFileItem>>> read(size_t(paths.size()));
    std::vector<std::vector<QStringList>> appExtensions(read.size());
    Platform::performInSlices(
        read.size(), bundleReadingThreads().load(), [&paths, &read, &appExtensions](size_t index) {
            read[index] = readBundlesAtPath(paths[qsizetype(index)]);
            for (const auto& bundle : read[index])
                appExtensions[index].push_back(ExtManager::appExtensionPathsOfAppAtPath(bundle->getBundlePath()));
        });
    for (size_t index = 0; index < read.size(); ++index) {
        for (size_t bundle = 0; bundle < read[index].size(); ++bundle) {
            m_readAppExtensions.insert(read[index][bundle]->getBundlePath(), appExtensions[index][bundle]);
            addDepItem(read[index][bundle]);
        }
    }
    m_readAppExtensions.clear();
}

void DependenciesTreeSeparator::onFoundBundleIdItems(const std::vector<std::shared_ptr<BundleIdItem>>& items)
{
    // A rescan of a Mac at rest hands over the same identifiers to a tree of
    // the same domains: what each decided then holds again.
    std::vector<QString> identifiers;
    identifiers.reserve(items.size());
    for (const auto& item : items)
        identifiers.push_back(item ? item->str() : QString());
    DecidedIdentifierBatches::ShapeBefore shape([this] {
        return DecidedIdentifierBatches::shapeBelow(
            m_rootTreeElement ? m_rootTreeElement->rootTreeWithBundleIdentifier() : nullptr);
    });
    std::vector<bool> ownDomains = DecidedIdentifierBatches::decided(
        m_identifierProgress, identifiers, m_addedTreeLevels.load(std::memory_order_relaxed), shape);
    for (size_t index = 0; index < items.size(); ++index) {
        if (index < ownDomains.size())
            placeFoundBundleIdItem(items[index], ownDomains[index]);
        else
            ownDomains.push_back(onFoundBundleIdItem(items[index]));
    }
    DecidedIdentifierBatches::keep(
        m_identifierProgress, identifiers, ownDomains, shape, m_addedTreeLevels.load(std::memory_order_relaxed));
}

void DependenciesTreeSeparator::onStartScanningPath(const QString& path)
{
    if (const auto listener = scanningDirectoryNameListener())
        listener->onScanningDirectoryChangedWithDirectoryName(path);
}

void DependenciesTreeSeparator::onAppsSearchComplete()
{
    // The searcher hands nothing more to the working queue after this: the
    // rest of the run may go on on another one.
    std::shared_ptr<Platform::DispatchQueue> next;
    {
        std::lock_guard lock(m_lock);
        m_pAppsSearcher.reset();
        next = std::exchange(m_pQueueAfterApplications, nullptr);
        if (next)
            m_pWorkQueue = next;
    }
    if (next && Platform::DispatchQueue::current() != next) {
        next->async([self = shared_from_this()] { self->findAllDependenciesAndAddItToDelegate(); });
        return;
    }
    findAllDependenciesAndAddItToDelegate();
}

void DependenciesTreeSeparator::addBundleWithPath(const QString& path)
{
    for (const auto& bundle : readBundlesAtPath(path))
        addDepItem(bundle);
}

void DependenciesTreeSeparator::setBundleReadingThreads(std::size_t threads)
{
    bundleReadingThreads() = std::max<std::size_t>(threads, 1);
}

std::vector<std::shared_ptr<BundleDepFileItem>> DependenciesTreeSeparator::readBundlesAtPath(const QString& path)
{
    std::vector<std::shared_ptr<BundleDepFileItem>> bundles;
    if (path.isEmpty())
        return bundles;
    // The enclosing bundle first, so an application inside another finds
    // its container's domain in the tree.
    const QString parentPath = ApplicationDirectoryUtils::parentBundlePathForPath(path);
    if (!parentPath.isEmpty() && parentPath != path)
        bundles = readBundlesAtPath(parentPath);

    // A bundle at rest is made from what its last reading found.
    if (auto bundle = BundlesAtRest::itemAtPath(path))
        bundles.push_back(std::move(bundle));
    return bundles;
}

bool DependenciesTreeSeparator::onFoundBundleIdItem(const std::shared_ptr<BundleIdItem>& item)
{
    if (!item || item->str().isEmpty())
        return false;
    // A team-prefixed or "group." name stands for the identifier after it.
    const QString identifier = SeparatorByDomain::withoutGroupPrefixes(item->str());
    if (identifier.count(QLatin1Char('.')) < 1)
        return false;
    const std::shared_ptr<BundleTreeNode> found
        = m_pSeparatorByDomain->findTreeNodeUsingPartDomainSearchForItemWithName(identifier);
    // An identifier that wraps a known domain after some prefix (a group
    // container around an application's identifier) makes no domain of its
    // own; one that begins with it (a helper's) does.
    const qsizetype position = found ? identifier.indexOf(found->getFullName(), 0, Qt::CaseInsensitive) : -1;
    placeFoundBundleIdItem(item, position <= 0);
    return position <= 0;
}

void DependenciesTreeSeparator::placeFoundBundleIdItem(const std::shared_ptr<BundleIdItem>& item, bool ownDomain)
{
    if (!item || item->str().isEmpty())
        return;
    const QString identifier = SeparatorByDomain::withoutGroupPrefixes(item->str());
    if (identifier.count(QLatin1Char('.')) < 1)
        return;
    const std::shared_ptr<DomainIdentifier> domain = DomainBundleIdentifier::initWithBundleId(identifier);
    if (ownDomain)
        createDomainWithIdentifier(domain);
    if (item->strongAppReference()) {
        if (const auto node = getTreeForDomainIdentifier(domain))
            node->markAsTreeWithStrongAppReference();
    }
}

void DependenciesTreeSeparator::addIdentifiersOfLibraryFolders()
{
    // The Mac names an application's folders in the Library after its
    // bundle identifier: its caches, the web views' data (WebKit) and the
    // network's cookies and stores (HTTPStorages), which the system alone
    // makes there, its folders in Application Support and Logs, its
    // preferences, its container and scripts. The identifier search reads
    // Containers, Preferences and the saved window states only, and of the
    // first two names of three levels or more: an application that left
    // neither, or whose identifier has two levels ("com.tool",
    // "vendor.tool"), would make no domain once it is gone, and its files
    // no leftover. A name shaped like an identifier that the system's own
    // folders hold, or that two of these places hold, is one; so is one
    // that a single place holds where its last level, a product's word,
    // names a folder in Application Support, Caches or Logs ("org.tool"
    // beside "Tool"): applications name their folders there after their
    // name, which the last level of the identifier spells.
    struct Place {
        QString folder;
        QString fileEnding; // files with this ending count, without it
        bool alone; // only the system names entries here
        bool namedAfterApplications; // applications name folders here after their names
    };
    static const std::vector<Place> places { { QStringLiteral("Caches"), {}, false, true },
        { QStringLiteral("HTTPStorages"), QStringLiteral(".binarycookies"), true, false },
        { QStringLiteral("WebKit"), {}, true, false }, { QStringLiteral("Application Support"), {}, false, true },
        { QStringLiteral("Logs"), {}, false, true },
        { QStringLiteral("Preferences"), QStringLiteral(".plist"), false, false },
        { QStringLiteral("Containers"), {}, false, false }, { QStringLiteral("Application Scripts"), {}, false, false } };
    const QString& home = PathsGenerator::GetInstance().getHomeDirectory();
    if (home.isEmpty())
        return;
    struct Seen {
        QString name; // as the first place spelled it
        QString path; // of the first entry
        int places = 0;
        const Place* lastPlace = nullptr;
        bool alone = false;
    };
    QHash<QString, Seen> seen;
    // The listings of the places named after applications, whose folders
    // are folded into letters and digits only when a name asks.
    std::vector<FolderListings::Entries> namedListings;
    for (const Place& place : places) {
        const QString folder = home + QStringLiteral("/Library/") + place.folder;
        // With the plain files, as the file search lists these folders.
        const FolderListings::Listing listing = FolderListings::listingOf(folder, true);
        if (!listing.entries)
            continue;
        if (place.namedAfterApplications)
            namedListings.push_back(listing.entries);
        for (const Platform::ListedEntry& entry : *listing.entries) {
            QStringView name = entry.name;
            const bool isFolder = entry.kind == Platform::ListedEntry::Kind::Folder;
            if (!isFolder && (place.fileEnding.isEmpty() || !name.endsWith(place.fileEnding, Qt::CaseInsensitive)))
                continue;
            if (!isFolder)
                name.chop(place.fileEnding.size());
            if (!isShapedLikeIdentifier(name))
                continue;
            Seen& at = seen[name.toString().toLower()];
            if (at.name.isEmpty()) {
                at.name = name.toString();
                at.path = folder + QLatin1Char('/') + entry.name;
            }
            // A folder and its cookies file in one place count once.
            if (at.lastPlace != &place)
                ++at.places;
            at.lastPlace = &place;
            at.alone = at.alone || place.alone;
        }
    }
    // Most such names are domains already.
    const std::shared_ptr<BundleTreeNode> identifiers = m_rootTreeElement->rootTreeWithBundleIdentifier();
    const auto isDomain = [&identifiers](const QString& lowercaseName) {
        std::shared_ptr<BundleTreeNode> node = identifiers;
        for (const QStringView level : QStringView(lowercaseName).tokenize(QLatin1Char('.'))) {
            if (!(node = node->getSubLevelWithLowecaseName(level.toString())))
                return false;
        }
        return true;
    };
    std::optional<QSet<QString>> foldedFolders;
    const auto namesAFolder = [&](const QString& lowercaseName) {
        const QString level
            = NamePreparedForSeparators::alphanumericNameOf(lowercaseName.section(QLatin1Char('.'), -1));
        if (!m_pSeparatorByName->isProductWord(level))
            return false;
        if (!foldedFolders) {
            foldedFolders.emplace();
            for (const FolderListings::Entries& entries : namedListings) {
                for (const Platform::ListedEntry& entry : *entries) {
                    if (entry.kind == Platform::ListedEntry::Kind::Folder && !isShapedLikeIdentifier(entry.name))
                        foldedFolders->insert(NamePreparedForSeparators::alphanumericNameOf(entry.name));
                }
            }
        }
        return foldedFolders->contains(level);
    };
    QStringList found;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (isDomain(it.key()) || SystemSkipList::shared().contains(it->path))
            continue;
        if (it->alone || it->places >= 2 || namesAFolder(it.key()))
            found << it->name;
    }
    if (found.isEmpty())
        return;
    InstalledSpellings installed;
    addInstalledSpellings(identifiers, installed);
    found.removeIf([this, &installed](const QString& name) {
        return isLeftToInstalledApplications(name, installed) || isSiteOfKnownDomain(name);
    });
    found.sort();
    for (const QString& name : found)
        onFoundBundleIdItem(BundleIdItem::bundleId(name, false));
}

bool DependenciesTreeSeparator::isSiteOfKnownDomain(const QString& name) const
{
    // A vendor names folders after its site as well ("tool.io" beside the
    // domain "io.tool"): the name read backwards is that domain.
    QStringList levels = name.split(QLatin1Char('.'));
    std::reverse(levels.begin(), levels.end());
    return getTreeForDomainIdentifier(DomainBundleIdentifier::initWithBundleId(levels.join(QLatin1Char('.'))))
        != nullptr;
}

void DependenciesTreeSeparator::processAppInfo(
    const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree)
{
    const std::shared_ptr<DependenciesTreeSeparatorDelegate> receiver = delegate();
    if (!bundle || !addedToTree || !receiver)
        return;
    const std::shared_ptr<DomainIdentifier> domain = addedToTree->buildDomainIdentifier();
    const auto separated = SeparatedBundleItem::initWithBundle(bundle, domain);
    if (const auto groups = bundleGroupTree())
        groups->addItem(separated);
    {
        std::lock_guard lock(m_lock);
        m_arrAllAddedApps.insert(bundle->getBundlePath(), separated);
    }
    if (isCanShowSafariExtensionOfInfo(bundle)) {
        const QString& path = bundle->getBundlePath();
        const auto listed = m_readAppExtensions.constFind(path);
        if (listed != m_readAppExtensions.cend())
            ExtManager::sharedManager()->findSafariExtensionsAmong(*listed, path);
        else
            ExtManager::sharedManager()->findSafariExtensionsForAppPath(path);
    }
    if (!isCanShowAppWithInfo(bundle) || addedToTree->isSystemBundleID()) {
        bundle->setIsVisibleByUser(false);
        return;
    }
    bundle->setIsVisibleByUser(true);
    receiver->foundAppInfo(bundle, domain);
}

bool DependenciesTreeSeparator::isCanShowAppWithInfo(const std::shared_ptr<BundleDepFileItem>& bundle) const
{
    if (!bundle || bundle->isSystem())
        return false;
    const QString& path = bundle->getBundlePath();
    if (!m_cachedRemoveFilesPermanently && PathsGenerator::GetInstance().pathInTrash(path))
        return false;
    if (isUserSelectedPath(path))
        return true;
    if (isSkipPath(path)) {
        bundle->setIsInSkipList(true);
        return false;
    }
    bundle->setIsInSkipList(false);
    return bundle->isInAppropriateForDisplayPath() && !bundle->isInOtherApp() && !bundle->isInFramework();
}

bool DependenciesTreeSeparator::isCanShowSafariExtensionOfInfo(const std::shared_ptr<BundleDepFileItem>& bundle) const
{
    if (!bundle || bundle->isSystem())
        return false;
    const QString& path = bundle->getBundlePath();
    if (!m_cachedRemoveFilesPermanently && PathsGenerator::GetInstance().pathInTrash(path))
        return false;
    if (isUserSelectedPath(path))
        return true;
    return bundle->isInAppropriateForDisplayPath();
}

void DependenciesTreeSeparator::findAllDependenciesAndAddItToDelegate()
{
    if (const auto listener = scanningDirectoryNameListener())
        listener->onStartSearchingForDependencies();
    if (const auto groups = bundleGroupTree())
        groups->distributeApps();
    {
        std::lock_guard lock(m_lock);
        m_arrFullyNotProcessedItems.clear();
        m_arrPartlyNotProcessedItems.clear();
        m_arrSystemItems.clear();
        m_teamPrefixedItems.clear();
    }

    AppReport::shared().updateStatus(QStringLiteral("Start search dependencies..."));
    DepSource::FindAllDependenciesForSeparator(shared_from_this());
    AppReport::shared().updateStatus(QStringLiteral("End search dependencies..."));

    const std::weak_ptr<DependenciesTreeSeparator> weakSelf = weak_from_this();
    m_rootTreeElement->addDepFileItemsToMainBundleTreeWithSearcher(
        [weakSelf](const std::shared_ptr<DomainIdentifier>& domain) -> std::shared_ptr<BundleTreeNode> {
            const auto self = weakSelf.lock();
            return self ? self->getTreeWithDomainIdentifier(domain, false) : nullptr;
        },
        true);

    AppReport::shared().updateStatus(QStringLiteral("Start add dependencies..."));
    addAllDependendenciesUsingDelegate();
    AppReport::shared().updateStatus(QStringLiteral("End add dependencies..."));
    // Posted only now, so that the report's lines come in the same order
    // whichever thread runs first.
    scheduleAppGroupCreation();

    if (const auto receiver = delegate())
        receiver->onDependenciesTreeSeparatorComplete();
    // Once the end is on its way: the main queue makes the groups and files
    // the last deliveries meanwhile, and the scan's last steps come back to
    // this queue only after them.
    releaseSettlingNodeSets();
    std::lock_guard lock(m_lock);
    m_isCanBeUsed = true;
}
