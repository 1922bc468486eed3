#include "Model/AppsList/AppsSearch.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyDocIconItem.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyLoginItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/AppsSearchListener.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Model/Leftovers/SkipLeftoversManager.h"
#include "Model/Removal/DockChanger.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"

#include <set>
#include <utility>

namespace {

constexpr int32_t kDockIconGroupType = 15;
constexpr int32_t kLoginItemsGroupType = 14;

std::mutex& offerLock()
{
    static std::mutex lock;
    return lock;
}

AppsSearch::ToolsSuiteWindowOffer& toolsSuiteWindowOffer()
{
    static AppsSearch::ToolsSuiteWindowOffer offer;
    return offer;
}

void offerToolsSuiteWindow()
{
    AppsSearch::ToolsSuiteWindowOffer offer;
    {
        std::lock_guard lock(offerLock());
        offer = toolsSuiteWindowOffer();
    }
    if (offer)
        offer();
}

std::shared_ptr<AppsListManager> manager()
{
    return AppsListManager::GetInstance();
}

} // namespace

std::shared_ptr<AppsSearch> AppsSearch::init()
{
    return std::make_shared<AppsSearch>(PassKey {});
}

// The queues keep their threads between scans: each scan frees much of what
// the last one made on them, and only the same thread (the allocator's arena)
// takes that memory up again instead of growing the process. A full search
// looks for the applications on one of two queues in turn, and the rest of it
// runs on the background queue, where the last separator is taken apart
// meanwhile: what the two free is then in no arena the search takes from.
AppsSearch::AppsSearch(PassKey)
    : m_pBackgroundQueue(
        Platform::DispatchQueue::createSerialKeepingThread(QStringLiteral("com.oruvex.appslistmanager.background")))
    , m_applicationsQueues { Platform::DispatchQueue::createSerialKeepingThread(
                                 QStringLiteral("com.oruvex.appslistmanager.applications")),
        Platform::DispatchQueue::createSerialKeepingThread(QStringLiteral("com.oruvex.appslistmanager.applications")) }
{
}

std::shared_ptr<Platform::DispatchQueue> AppsSearch::applicationsQueue(bool takingTurn)
{
    std::lock_guard lock(m_lock);
    if (takingTurn)
        m_applicationsTurn = 1 - m_applicationsTurn;
    return m_applicationsQueues[m_applicationsTurn];
}

void AppsSearch::setToolsSuiteWindowOffer(ToolsSuiteWindowOffer offer)
{
    std::lock_guard lock(offerLock());
    toolsSuiteWindowOffer() = std::move(offer);
}

std::shared_ptr<AppsSearchListener> AppsSearch::listener() const
{
    std::lock_guard lock(m_lock);
    return m_pListener.lock();
}

void AppsSearch::prepareForSearchWithListener(const std::shared_ptr<AppsSearchListener>& listener)
{
    std::lock_guard lock(m_lock);
    m_bIsSearching = true;
    m_pListener = listener;
}

void AppsSearch::prepareForFinishSearch()
{
    std::lock_guard lock(m_lock);
    m_bIsSearching = false;
    m_pListener.reset();
}

bool AppsSearch::startSearchWithListener(const std::shared_ptr<AppsSearchListener>& listener, const QString& statusLine)
{
    {
        // The test and the start are one step (what prepareForSearchWithListener
        // sets): two starts racing from two threads must not both run.
        std::lock_guard lock(m_lock);
        if (m_bIsSearching.load())
            return false;
        m_bIsSearching = true;
        m_pListener = listener;
        m_applicationDomains.clear();
    }
    AppReport::shared().updateStatus(statusLine);
    return true;
}

void AppsSearch::findAppsDependenciesWithListener(const std::shared_ptr<AppsSearchListener>& listener)
{
    if (!startSearchWithListener(listener, QStringLiteral("Start scanning...")))
        return;
    Platform::DispatchQueue::main()->async(offerToolsSuiteWindow);
    const QStringList skipUniqueIdentifiers = SkipLeftoversManager::shared()->buildListOfSkipUniqueIdentifiers();
    // A separator made ahead is already on the applications queue whose
    // turn it is.
    const bool madeAhead = m_separatorMadeAhead.exchange(false);
    const auto queue = applicationsQueue(!madeAhead);
    const auto self = shared_from_this();
    queue->async([self, queue, madeAhead, skipUniqueIdentifiers] {
        if (!madeAhead)
            self->makeFreshSeparator();
        const auto separator = DependenciesTreeSeparator::GetInstance();
        separator->setWorkingQueue(queue);
        separator->prepareForScan();
        separator->changeSkipUniqueIdentifiers(skipUniqueIdentifiers);
        separator->tryToFindDependenciesUsingDelegate(self, self->m_pBackgroundQueue);
    });
}

void AppsSearch::prepareFullSearchAhead()
{
    if (isSearching() || m_separatorMadeAhead.exchange(true))
        return;
    // The fresh separator is made on the applications queue whose turn it
    // is, while the last one is taken apart on the background queue, whose
    // thread made most of it, and gone before the search rules read there.
    const auto self = shared_from_this();
    applicationsQueue(true)->async([self] { self->makeFreshSeparator(); });
}

void AppsSearch::makeFreshSeparator()
{
    DependenciesTreeSeparator::RecreateInstanceTakingOldApartOn(m_pBackgroundQueue);
    // The search rules' folders are read from the start of a full search,
    // while the applications are looked for: the walks come after them.
    DependenciesTreeSeparator::GetInstance()->readRuleFoldersAhead();
}

void AppsSearch::refindAppsDependenciesWithListener(
    const std::shared_ptr<AppsSearchListener>& listener, const QStringList& includingApps)
{
    if (!startSearchWithListener(listener, QStringLiteral("Start add apps...")))
        return;
    const QStringList skipUniqueIdentifiers = SkipLeftoversManager::shared()->buildListOfSkipUniqueIdentifiers();
    m_separatorMadeAhead = false;
    const auto self = shared_from_this();
    m_pBackgroundQueue->async([self, skipUniqueIdentifiers, includingApps] {
        // The separator of the last scan keeps its tree: only the new
        // applications are searched for.
        const auto separator = DependenciesTreeSeparator::GetInstance();
        separator->setWorkingQueue(self->m_pBackgroundQueue);
        separator->prepareForScan();
        separator->changeSkipUniqueIdentifiers(skipUniqueIdentifiers);
        separator->addUserSelectedApps(includingApps, self);
    });
}

void AppsSearch::changeListsInOrder(std::function<void()> change)
{
    {
        std::lock_guard lock(m_changesLock);
        m_pendingChanges.push_back(std::move(change));
        // A turn already on its way takes this change too.
        if (m_pendingChanges.size() > 1)
            return;
    }
    Platform::DispatchQueue::main()->async([self = shared_from_this()] {
        std::vector<std::function<void()>> changes;
        {
            std::lock_guard lock(self->m_changesLock);
            changes.swap(self->m_pendingChanges);
        }
        for (const auto& change : changes)
            change();
    });
}

AppsSearch::FoundFile AppsSearch::makeFoundFile(const std::shared_ptr<DepFileItem>& dependency)
{
    if (!dependency)
        return {};
    return { AppDependencyItemGenerator::GetInstance().createWithDepItem(dependency), dependency->getGroupType() };
}

void AppsSearch::addToAppItem(const std::shared_ptr<AppsContainer>& item, const FoundFile& file)
{
    if (!item || !file.item)
        return;
    if (const auto list = item->getDependencies())
        list->addDependencyItem(file.item, file.groupType);
}

void AppsSearch::foundAppInfo(
    const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<DomainIdentifier>& domain)
{
    if (!bundle)
        return;
    if (domain) {
        std::lock_guard lock(m_lock);
        m_applicationDomains.insert(domain->uniqueIdentifier());
    }
    // Made here, in the order the separator delivers, so that the main
    // queue only files the item.
    changeListsInOrder([file = domain ? makeFoundFile(bundle) : FoundFile {}, domain] {
        const auto owner = manager();
        const auto item = owner->getList()->addAppWithIdentifier(domain);
        if (item)
            addToAppItem(item, file);
    });
}

void AppsSearch::foundDependendencies(
    const DepFileItems& set, const std::shared_ptr<DomainIdentifier>& domain, bool isSkipLeftover)
{
    if (set.empty() || !domain)
        return;
    // The separator's set has no order; the files join their groups sorted
    // by path, so two scans of one Mac fill the lists alike.
    // Each path is taken once, not at every comparison.
    std::vector<std::pair<QString, std::shared_ptr<DepFileItem>>> sorted;
    sorted.reserve(set.size());
    for (const auto& file : set)
        sorted.emplace_back(file->getPath(), file);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The related-file items (each examines where its file is) are made
    // here rather than on the main queue, which only files them. A
    // leftover's files give it their dates there: they are read here too
    // (once per file, kept by the file's data), unless the domain is that
    // of an application found, whose files keep theirs unread.
    bool isApplications = false;
    {
        std::lock_guard lock(m_lock);
        isApplications = m_applicationDomains.contains(domain->uniqueIdentifier());
    }
    std::vector<FoundFile> files;
    files.reserve(sorted.size());
    for (const auto& [path, file] : sorted) {
        files.push_back(makeFoundFile(file));
        if (!isApplications && files.back().item)
            files.back().item->getCreationDate();
    }
    changeListsInOrder([files = std::move(files), domain, isSkipLeftover] {
        const auto owner = manager();
        std::shared_ptr<AppsContainer> item = owner->getList()->getAppWithIdentifier(domain);
        if (!item) {
            const auto target = isSkipLeftover ? owner->getSkipLeftoversList() : owner->getLeftovers();
            item = target->addAppWithIdentifier(domain);
            if (!item)
                return;
        }
        // The lists hear of the delivery once, not once a file.
        if (const auto list = item->getDependencies())
            list->addDependencyItems(files);
    });
}

void AppsSearch::onDependenciesTreeSeparatorComplete()
{
    // Through the main queue: every list change queued so far runs before
    // the Dock icons and login items are looked up.
    const auto self = shared_from_this();
    Platform::DispatchQueue::main()->async(
        [self] { self->m_pBackgroundQueue->async([self] { self->onFinishSearch(); }); });
}

void AppsSearch::onFinishSearch()
{
    AppReport::shared().updateStatus(QStringLiteral("Add dock items..."));
    addDockItems();
    AppReport::shared().updateStatus(QStringLiteral("Add login items..."));
    addLoginItemsFromSharedPlist();
    const auto requester = listener();
    prepareForFinishSearch();
    if (requester)
        requester->onFoundAppsAndDependencies(nullptr);
}

void AppsSearch::addDockItems()
{
    const auto dock = DockChanger::GetInstance().buildListOfAppsInDock();
    for (auto it = dock.cbegin(); it != dock.cend(); ++it) {
        for (const QString& path : it.value())
            addDocItemIntoAppWithBundleId(it.key(), path);
    }
}

void AppsSearch::addDocItemIntoAppWithBundleId(const QString& bundleId, const QString& withAppPath)
{
    if (bundleId.isEmpty() || withAppPath.isEmpty())
        return;
    Platform::DispatchQueue::main()->async([path = withAppPath] {
        const auto cached = AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path);
        if (!cached)
            return;
        std::set<std::shared_ptr<AppDependencyGroup>> groups;
        cached->addAppDepGroupsToSet(groups);
        if (groups.empty())
            return;
        // One Dock icon item for every application that holds the bundle.
        const auto docIcon = AppDependencyDocIconItem::initWithPath(path);
        for (const auto& group : groups) {
            const auto groupList = group->getGroupDependenciesList();
            const auto container = groupList ? groupList->container() : nullptr;
            const auto app = container ? container->getAppItem() : nullptr;
            const auto appContainer = app ? app->dependenciesContainer() : nullptr;
            if (appContainer && appContainer->dependenciesList())
                appContainer->dependenciesList()->addDependencyItem(docIcon, kDockIconGroupType);
        }
    });
}

void AppsSearch::addLoginItemsFromSharedPlist()
{
    SessionLoginItems::sharedInstance().enumerateItems([this](const std::shared_ptr<SessionLoginItemRecord>& record) {
        if (!record || record->url().isEmpty())
            return;
        const auto bundle = Platform::Bundle::bundleWithPath(record->url().toLocalFile());
        const QString bundleId = bundle ? bundle->bundleIdentifier() : QString();
        addLoginItemIntoAppWithBundleId(
            bundleId, bundle ? bundle->bundlePath() : QString(), record, record->displayName());
    });
}

void AppsSearch::addLoginItemIntoAppWithBundleId(const QString& bundleId, const QString& withAppPath,
    const std::shared_ptr<SessionLoginItemRecord>& loginItem, const QString& loginItemName)
{
    if (bundleId.isEmpty() || withAppPath.isEmpty())
        return;
    Platform::DispatchQueue::main()->async([bundleId, path = withAppPath, loginItem, loginItemName] {
        const auto app = manager()->getList()->getAppWithBundleID(bundleId);
        const auto list = app ? app->getDependencies() : nullptr;
        if (!list)
            return;
        const auto item = AppDependencyLoginItem::initWithPath(path, loginItem, loginItemName);
        list->addDependencyItem(item, AppDependencyGroup::GetGroupNameByType(kLoginItemsGroupType));
    });
}
