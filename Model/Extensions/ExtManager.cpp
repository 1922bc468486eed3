/*
 * Owns the extension groups, runs their refreshes and holds back work that depends on the result.
 * Blocks handed in during a refresh wait either for its end or just for the bundle identifiers of
 * all groups, which can be complete sooner. That early list is pieced together from the
 * collection's reports and from what scanners say directly, and each new piece leads to another
 * try. State shared between threads is changed under m_lock, and a released batch of blocks is
 * dispatched after the lock is let go. Safari extensions found inside apps join their group
 * through the same waiting.
 */
#include "Model/Extensions/ExtManager.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/InstallationsExtGroup.h"
#include "Model/Extensions/InternetPluginsExtGroup.h"
#include "Model/Extensions/LaunchAgentsExtGroup.h"
#include "Model/Extensions/LoginItemsExtGroup.h"
#include "Model/Extensions/PreferencePanesExtGroup.h"
#include "Model/Extensions/ScreenSaversExtGroup.h"
#include "Model/Extensions/WidgetsExtGroup.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

std::mutex g_sharedMutex;
std::shared_ptr<ExtManager> g_shared; // under g_sharedMutex

} // namespace

std::shared_ptr<ExtManager> ExtManager::sharedManager()
{
    // Held through the construction, so that two threads asking at once get the same manager. The
    // mutex is not recursive: nothing the constructor runs may call sharedManager.
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared)
        g_shared = std::make_shared<ExtManager>();
    return g_shared;
}

void ExtManager::forgetSharedManagerForTesting()
{
    // Declared outside the locked block, so that if this was the last reference, the destructor
    // and its dispatching run after the mutex is released.
    std::shared_ptr<ExtManager> old;
    {
        std::lock_guard lock(g_sharedMutex);
        // The move leaves the global empty, and the next sharedManager call makes a new manager.
        old = std::move(g_shared);
    }
}

ExtManager::ExtManager()
{
    // Has to come first: the groups are created with these folders.
    initPathesForExtensions();
    m_skipList = ExtSkipList::init();
    m_ownGroups = buildExtensionsGroups(createExtGroups());
    // m_ownGroups keeps the manager's own collection, to which setExtGroups returns when given
    // null.
    m_extGroups = m_ownGroups;
}

ExtManager::~ExtManager()
{
    // A manager forgotten during its refresh lets go of what waited for it.
    dispatch(std::exchange(m_afterRefresh, {}));
    // These blocks get what the groups hold at this moment, finished or not, rather than going
    // unanswered.
    dispatch(std::exchange(m_waitingForBundleIDs, {}), m_extGroups->bundleIDsOfItems());
}

void ExtManager::initPathesForExtensions()
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    const QString library = home + QStringLiteral("/Library");
    m_launchAgentsHomeDir = library + QStringLiteral("/LaunchAgents");
    m_loginItemsHomeDir = QStringLiteral("/Applications");
    m_internetPluginsHomeDir = library + QStringLiteral("/Internet Plug-Ins");
    m_widgetsHomeDir = library + QStringLiteral("/Widgets");
    m_screenSaversHomeDir = library + QStringLiteral("/Screen Savers");
    m_preferancesPanesHomeDir = library + QStringLiteral("/PreferencePanes");
    m_installationsHomeDir = home;
}

std::shared_ptr<GenericExtGroup> ExtManager::createGroupWithType(ExtGroupType type) const
{
    switch (type) {
    case ExtGroupTypeLaunchAgents:
        return GenericExtGroup::create<LaunchAgentsExtGroup>(type, m_launchAgentsHomeDir);
    case ExtGroupTypeLoginItems:
        return GenericExtGroup::create<LoginItemsExtGroup>(type, m_loginItemsHomeDir);
    case ExtGroupTypeInternetPlugins:
        return GenericExtGroup::create<InternetPluginsExtGroup>(type, m_internetPluginsHomeDir);
    case ExtGroupTypeWidgets:
        return GenericExtGroup::create<WidgetsExtGroup>(type, m_widgetsHomeDir);
    case ExtGroupTypeScreenSavers:
        return GenericExtGroup::create<ScreenSaversExtGroup>(type, m_screenSaversHomeDir);
    case ExtGroupTypePreferencePanes:
        return GenericExtGroup::create<PreferencePanesExtGroup>(type, m_preferancesPanesHomeDir);
    case ExtGroupTypeInstallations:
        return GenericExtGroup::create<InstallationsExtGroup>(type, m_installationsHomeDir);
    case ExtGroupTypeBrowserExtensions:
        return GenericExtGroup::create<BrowserPluginsExtGroup>(type, QString());
    // Listed by name instead of a default label, so compilers can warn when a new kind has no case
    // here.
    case ExtGroupTypeNone:
        break;
    }
    return nullptr;
}

void ExtManager::addGroupWithType(ExtGroupType type, std::vector<std::shared_ptr<GenericExtGroup>>& groups) const
{
    // A kind without a group adds nothing, so the list holds no null.
    if (auto group = createGroupWithType(type))
        groups.push_back(std::move(group));
}

std::vector<std::shared_ptr<GenericExtGroup>> ExtManager::createExtGroups() const
{
    std::vector<std::shared_ptr<GenericExtGroup>> groups;
    // Relies on the kinds being consecutive numbers from launch agents up to the None value; a
    // kind numbered after None would get no group. This numeric order becomes the creation order
    // of the collection.
    for (uint32_t type = ExtGroupTypeLaunchAgents; type < ExtGroupTypeNone; ++type)
        addGroupWithType(ExtGroupType(type), groups);
    return groups;
}

std::shared_ptr<ExtGroups> ExtManager::buildExtensionsGroups(
    const std::vector<std::shared_ptr<GenericExtGroup>>& groups) const
{
    auto collection = ExtGroups::initWithGroups(groups);
    // The core groups start hidden unless the user chose to see them.
    collection->setCoreGroupsHidden(!NSUserDefaultsSettings::shownCoreExtensions());
    return collection;
}

void ExtManager::setExtGroups(std::shared_ptr<ExtGroups> groups)
{
    m_extGroups = groups ? std::move(groups) : m_ownGroups;
    // Applied again because the incoming collection carries its own hidden state, which may differ
    // from the user's setting.
    m_extGroups->setCoreGroupsHidden(!NSUserDefaultsSettings::shownCoreExtensions());
}

qsizetype ExtManager::countOfExtensions() const
{
    return m_extGroups->countOfExtensions();
}

std::set<std::shared_ptr<GenericExtItem>> ExtManager::buildRemoveList() const
{
    // The set is ordered by pointer, so walking it gives no display order; an item met twice is in
    // it once. Only visible groups are asked, so a selection in a hidden group does not count.
    std::set<std::shared_ptr<GenericExtItem>> items;
    for (const auto& group : m_extGroups->items()) {
        for (const auto& item : group->selectedItems())
            items.insert(item);
    }
    return items;
}

qsizetype ExtManager::countOfSelectedItems() const
{
    qsizetype count = 0;
    for (const auto& group : m_extGroups->items())
        count += group->countOfSelectedItems();
    return count;
}

void ExtManager::prepareForFutureRefresh()
{
    // Done before the lock is taken: a group may report back while it is emptied, and that path
    // ends in takeBundleIDsIfKnown, which takes m_lock itself.
    m_extGroups->prepareForFutureRefresh();
    std::lock_guard lock(m_lock);
    // The browser extensions are emptied too, so paths handled before must be let through again to
    // rejoin their group.
    m_processedSafariExtensionPaths.clear();
    // Emptied during a refresh, the groups' items are known at its end only.
    if (m_refreshesRunning > 0) {
        m_bundleIDsMayBeKnownAhead = false;
        forgetBundleIDsKnownAhead();
    }
}

void ExtManager::refreshGroupsWithCompletion(const std::function<void()>& completion)
{
    {
        // Set up before the groups start: scanners can speak from other threads as soon as they
        // run, and their word is ignored while no refresh is counted.
        std::lock_guard lock(m_lock);
        // A refresh started during another one scans the groups anew: what
        // they hold is known at the end of both.
        m_bundleIDsMayBeKnownAhead = ++m_refreshesRunning == 1;
        forgetBundleIDsKnownAhead();
        // Words told by the scanners of an earlier refresh say nothing about the new scans.
        m_scannersWithoutLateBundleIDs.clear();
        m_toldParts.clear();
    }
    AppReport::shared().updateStatus(QStringLiteral("Start refresh extensions..."));
    const std::weak_ptr<ExtManager> weak = weak_from_this();
    m_extGroups->refreshGroupsWithCompletion(
        [weak, completion] {
            AppReport::shared().updateStatus(QStringLiteral("End refresh extensions..."));
            // Ends the refresh before the completion, so that work handed in from the completion
            // is queued at once when no other refresh runs.
            if (const auto manager = weak.lock())
                manager->endRefresh();
            if (completion)
                completion();
        },
        [weak] {
            if (const auto manager = weak.lock())
                manager->takeBundleIDsIfKnown();
        });
    // The first look at the groups sets m_groupParts. Until then a scanner's word is stored but
    // cannot complete the list.
    takeBundleIDsIfKnown();
}

void ExtManager::takeBundleIDsIfKnown()
{
    {
        std::lock_guard lock(m_lock);
        // A cheap way out before the groups are walked; the same test is made again below.
        if (!m_bundleIDsMayBeKnownAhead || m_bundleIDsKnown)
            return;
    }
    // Asked without the lock, since this walks groups that may call back into the manager.
    const std::optional<std::vector<ExtGroups::PartAhead>> parts = m_extGroups->bundleIDsPartsAheadOfRefreshEnd();
    if (!parts)
        return;
    std::vector<WaitingForBundleIDs> waiting;
    std::optional<QStringList> known;
    {
        std::lock_guard lock(m_lock);
        // Another thread may have completed the list, or a second refresh begun, while the lock
        // was free.
        if (!m_bundleIDsMayBeKnownAhead || m_bundleIDsKnown)
            return;
        std::vector<GroupPart> looked;
        looked.reserve(parts->size());
        for (const ExtGroups::PartAhead& part : *parts)
            looked.push_back({ part.scanner, part.identifiers, part.itemsStillComing });
        // Each look replaces the one before as a whole, while the scanners' words pile up in
        // m_toldParts until the refresh ends.
        m_groupParts = std::move(looked);
        known = takeBundleIDsOfParts(waiting);
    }
    if (known)
        dispatch(std::move(waiting), *known);
}

// Call with m_lock held. Moves the waiting blocks to the caller, who dispatches them after
// unlocking.
std::optional<QStringList> ExtManager::takeBundleIDsOfParts(std::vector<WaitingForBundleIDs>& waiting)
{
    if (!m_bundleIDsMayBeKnownAhead || m_bundleIDsKnown || !m_groupParts)
        return std::nullopt;
    QStringList identifiers;
    for (const GroupPart& part : *m_groupParts) {
        const QStringList* known = knownBundleIDsOfPart(part);
        // All or nothing: parts {a, b}, {} and unknown give no list yet; once the last is known as
        // {c}, the list is a, b, c. An empty but known part does not hold it back.
        if (!known)
            return std::nullopt;
        identifiers.append(*known);
    }
    // Stored under the same lock that empties the waiting list, so a block arriving later is
    // served from here and none is missed or called twice.
    m_bundleIDsKnown = identifiers;
    waiting = std::exchange(m_waitingForBundleIDs, {});
    return identifiers;
}

void ExtManager::lateItemsCarryNoBundleIDs(const std::shared_ptr<ExtScanner>& scanner)
{
    std::vector<WaitingForBundleIDs> waiting;
    std::optional<QStringList> known;
    {
        std::lock_guard lock(m_lock);
        // Outside a refresh the word would only linger, as the next refresh clears it before
        // scanning.
        if (m_refreshesRunning == 0)
            return;
        m_scannersWithoutLateBundleIDs.push_back(scanner);
        // This word may be the last missing piece, so the list is tried again from the latest look
        // at the groups.
        known = takeBundleIDsOfParts(waiting);
    }
    if (known)
        dispatch(std::move(waiting), *known);
}

// Call with m_lock held: the result points into the part or into m_toldParts and is good only
// while they stay unchanged.
const QStringList* ExtManager::knownBundleIDsOfPart(const GroupPart& part) const
{
    // The scanners' word may come off the main thread before their items
    // and their completion join here.
    if (part.itemsStillComing) {
        if (const QStringList* all = toldBundleIDsOfItems(part.scanner, true))
            return all;
        // With items still to come, the identifiers known so far are enough only when the scanner
        // has said that later items add none.
        if (!toldLateItemsCarryNoBundleIDs(part.scanner))
            return nullptr;
    }
    // What the group itself reports comes first; the scanner's own word fills in when the group
    // knows nothing yet.
    return part.identifiers ? &*part.identifiers : toldBundleIDsOfItems(part.scanner, false);
}

void ExtManager::scannerKnowsBundleIDsOfItsItems(
    const std::shared_ptr<ExtScanner>& scanner, const QStringList& identifiers, bool withLateItems)
{
    std::vector<WaitingForBundleIDs> waiting;
    std::optional<QStringList> known;
    {
        std::lock_guard lock(m_lock);
        // A null scanner is refused because empty references count as the same owner, so its word
        // would match each group that has no scanner.
        if (m_refreshesRunning == 0 || !scanner)
            return;
        m_toldParts.push_back({ scanner, identifiers, withLateItems });
        known = takeBundleIDsOfParts(waiting);
    }
    if (known)
        dispatch(std::move(waiting), *known);
}

namespace {

// By owner: a scanner made where a told one was is not that one.
bool sameScanner(const std::weak_ptr<ExtScanner>& one, const std::weak_ptr<ExtScanner>& other)
{
    // Neither ordered before the other means one shared control block. The weak references keep
    // that block allocated, so the comparison works even after the scanner is gone.
    return !one.owner_before(other) && !other.owner_before(one);
}

} // namespace

bool ExtManager::toldLateItemsCarryNoBundleIDs(const std::weak_ptr<ExtScanner>& scanner) const
{
    return std::any_of(m_scannersWithoutLateBundleIDs.begin(), m_scannersWithoutLateBundleIDs.end(),
        [&scanner](const std::weak_ptr<ExtScanner>& told) { return sameScanner(told, scanner); });
}

const QStringList* ExtManager::toldBundleIDsOfItems(const std::weak_ptr<ExtScanner>& scanner, bool withLateItems) const
{
    // Told before the completion, the part holds for the items after it
    // too when those carry none: either word will do then.
    const auto told = std::find_if(m_toldParts.begin(), m_toldParts.end(), [&](const ToldPart& part) {
        // Asked with late items, only a word that covers them fits; asked without, both kinds do.
        // When a scanner spoke more than once, the first fitting word is used.
        return (part.withLateItems || !withLateItems) && sameScanner(part.scanner, scanner);
    });
    return told == m_toldParts.end() ? nullptr : &told->identifiers;
}

void ExtManager::forgetBundleIDsKnownAhead()
{
    // Call with m_lock held. Both go together: parts left behind would let the next scanner's word
    // rebuild the list from an outdated look. Blocks already waiting stay queued.
    m_bundleIDsKnown.reset();
    m_groupParts.reset();
}

void ExtManager::withBundleIDsOfItems(const std::shared_ptr<Platform::DispatchQueue>& queue, BundleIDsBlock block)
{
    {
        std::lock_guard lock(m_lock);
        // Tested before the running refresh, so a block that comes after the list is complete need
        // not wait for the end.
        if (m_bundleIDsKnown) {
            // The list is copied into the closure, so the block does not touch the manager when it
            // runs.
            queue->async([block = std::move(block), identifiers = *m_bundleIDsKnown] { block(identifiers); });
            return;
        }
        if (m_refreshesRunning > 0) {
            m_waitingForBundleIDs.push_back({ queue, std::move(block) });
            return;
        }
    }
    // No refresh is running, so the groups are read when the block runs, on its queue. The closure
    // holds the collection, which setExtGroups may replace meanwhile.
    queue->async([block = std::move(block), groups = m_extGroups] { block(groups->bundleIDsOfItems()); });
}

void ExtManager::afterRefresh(const std::shared_ptr<Platform::DispatchQueue>& queue, std::function<void()> block)
{
    {
        std::lock_guard lock(m_lock);
        // Tested and queued under one lock; otherwise the refresh could end in between and leave
        // the block waiting for the next one.
        if (m_refreshesRunning > 0) {
            m_afterRefresh.push_back({ queue, std::move(block) });
            return;
        }
    }
    queue->async(std::move(block));
}

void ExtManager::endRefresh()
{
    std::vector<AfterRefresh> waiting;
    std::vector<WaitingForBundleIDs> waitingForBundleIDs;
    {
        std::lock_guard lock(m_lock);
        if (m_refreshesRunning > 0)
            --m_refreshesRunning;
        // Only the last of overlapping refreshes releases the waiting: with two running, the first
        // end leaves 1 and nothing moves, the second leaves 0.
        if (m_refreshesRunning == 0) {
            waiting = std::exchange(m_afterRefresh, {});
            waitingForBundleIDs = std::exchange(m_waitingForBundleIDs, {});
            forgetBundleIDsKnownAhead();
            m_scannersWithoutLateBundleIDs.clear();
            m_toldParts.clear();
            m_bundleIDsMayBeKnownAhead = false;
        }
    }
    // Collecting the identifiers walks all groups, so it is skipped when nobody waits.
    if (!waitingForBundleIDs.empty())
        dispatch(std::move(waitingForBundleIDs), m_extGroups->bundleIDsOfItems());
    // Queued after the blocks that want identifiers, so on a shared serial queue those start
    // first.
    dispatch(std::move(waiting));
}

void ExtManager::dispatch(std::vector<AfterRefresh> waiting)
{
    // In the order asked for, each on its own queue.
    for (AfterRefresh& entry : waiting)
        entry.queue->async(std::move(entry.block));
}

void ExtManager::dispatch(std::vector<WaitingForBundleIDs> waiting, const QStringList& identifiers)
{
    // Each closure has its own QStringList, which shares its data until changed, so many waiting
    // blocks cost little.
    for (WaitingForBundleIDs& entry : waiting)
        entry.queue->async([block = std::move(entry.block), identifiers] { block(identifiers); });
}

void ExtManager::searchDependenciesWithCompletion(const std::function<void()>& completion)
{
    m_extGroups->searchDependenciesWithCompletion(completion);
}

void ExtManager::findSafariExtensionsForAppPath(const QString& path)
{
    findSafariExtensionsAmong(appExtensionPathsOfAppAtPath(path), path);
}

void ExtManager::findSafariExtensionsAmong(const QStringList& appExtensionPaths, const QString& ofAppPath)
{
    for (const QString& extensionPath : appExtensionPaths)
        checkSafariExtensionsAtPath(extensionPath, ofAppPath);
}

QStringList ExtManager::appExtensionPathsOfAppAtPath(const QString& path)
{
    QStringList paths;
    // An empty path would otherwise lead to a PlugIns folder at the root of the disk.
    if (path.isEmpty())
        return paths;
    const QDir plugIns(path + QStringLiteral("/Contents/PlugIns"));
    if (!plugIns.exists() || !plugIns.isReadable())
        return paths;
    for (const QString& name : plugIns.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        // The suffix test is case-sensitive and does not ask for a folder; a plain file of that
        // name falls out later, when no Info.plist can be read inside it.
        if (name.endsWith(QStringLiteral(".appex")))
            paths.append(plugIns.filePath(name));
    }
    return paths;
}

void ExtManager::checkSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppPath)
{
    {
        std::lock_guard lock(m_lock);
        // Tested and inserted under one lock, so two threads cannot both take the path. It is
        // marked before the file is read, so a bundle that fails the tests below is not tried
        // again until prepareForFutureRefresh clears the set.
        if (m_processedSafariExtensionPaths.contains(extensionPath))
            return;
        m_processedSafariExtensionPaths.insert(extensionPath);
    }
    const std::optional<QVariant> info
        = Platform::PropertyList::readFile(extensionPath + QStringLiteral("/Contents/Info.plist"));
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return;
    const QVariant extension = info->toMap().value(QStringLiteral("NSExtension"));
    // A missing key yields an invalid QVariant, so this one test covers both an absent entry and
    // one of the wrong type.
    if (extension.typeId() != QMetaType::QVariantMap)
        return;
    const QVariant point = extension.toMap().value(QStringLiteral("NSExtensionPointIdentifier"));
    // The prefix ends with a dot and takes the whole family of Safari points:
    // com.apple.Safari.web-extension passes, com.apple.widgetkit-extension does not.
    if (point.typeId() != QMetaType::QString || !point.toString().startsWith(QStringLiteral("com.apple.Safari.")))
        return;
    // A refresh still running would empty the browser-extensions group in
    // its turn: the extension joins it once the refresh is over.
    afterRefresh(Platform::DispatchQueue::main(),
        [extensionPath, ofAppPath] { sharedManager()->addSafariExtensionsAtPath(extensionPath, ofAppPath); });
}

void ExtManager::addSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppAtPath)
{
    // Hidden groups are searched as well, so the extension is not lost while the group is out of
    // view; without such a group it is dropped.
    if (const auto group = m_extGroups->findGroupWithType(ExtGroupTypeBrowserExtensions, true))
        group->addSafariAppExtensionAtPath(extensionPath, ofAppAtPath);
}
