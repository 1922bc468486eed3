#include "Model/AppsList/SpotlightAppsSearcher.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/ScanLocationManager.h"
#include "Core/SizeCalculation.h"
#include "Core/SpotlightEasySearch.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppsList/SpotlightAppsSearcherDelegate.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Spotlight/MetadataPredicate.h"

#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace {

const QString kApplicationsQuery = QStringLiteral("kMDItemFSName ENDSWITH '.app'");

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QStringList accessibleScanLocations()
{
    QStringList folders;
    const DiskAccessRestoreManager& access = DiskAccessRestoreManager::GetInstance();
    for (const QString& location : ScanLocationManager::shared().getLocations()) {
        if (access.isPathAccessible(location))
            folders.append(location);
    }
    return folders;
}

// A query for the applications started before a scan's search asks for it
// (startSearchAhead), its results kept until the search takes them. The
// search is started, stopped and answers on the main thread; the search
// that takes it up may ask from any thread.
struct SearchAhead {
    using Delivery = std::function<void(const std::shared_ptr<Platform::MetadataQuery>&)>;

    QStringList folders;
    std::weak_ptr<SpotlightEasySearch> search;
    std::mutex lock; // guards what follows
    bool gathered = false;
    std::shared_ptr<Platform::MetadataQuery> query;
    Delivery delivery;
};

std::mutex& waitingSearchAheadLock()
{
    static std::mutex lock;
    return lock;
}

// Under waitingSearchAheadLock.
std::shared_ptr<SearchAhead>& waitingSearchAhead()
{
    static std::shared_ptr<SearchAhead> ahead;
    return ahead;
}

std::shared_ptr<SearchAhead> takeWaitingSearchAhead()
{
    std::lock_guard lock(waitingSearchAheadLock());
    return std::exchange(waitingSearchAhead(), nullptr);
}

// Any thread, once: the query has gathered; a search that waits for it
// takes its results now, on this thread.
void takeGathered(const std::shared_ptr<SearchAhead>& ahead, const std::shared_ptr<Platform::MetadataQuery>& query)
{
    SearchAhead::Delivery delivery;
    {
        std::lock_guard lock(ahead->lock);
        if (ahead->gathered)
            return;
        ahead->gathered = true;
        ahead->query = query;
        delivery = std::exchange(ahead->delivery, nullptr);
    }
    if (delivery)
        delivery(query);
}

// Main thread.
void stopSearchOf(const std::shared_ptr<SearchAhead>& ahead)
{
    if (!ahead)
        return;
    if (const auto search = ahead->search.lock())
        search->stopQuery();
}

} // namespace

std::shared_ptr<SpotlightAppsSearcher> SpotlightAppsSearcher::init()
{
    return std::make_shared<SpotlightAppsSearcher>();
}

void SpotlightAppsSearcher::dropSearchAheadForTesting()
{
    stopSearchOf(takeWaitingSearchAhead());
}

void SpotlightAppsSearcher::startSearchAhead()
{
    stopSearchOf(takeWaitingSearchAhead());
    auto ahead = std::make_shared<SearchAhead>();
    ahead->folders = accessibleScanLocations();
    const auto search = std::make_shared<SpotlightEasySearch>();
    ahead->search = search;
    // The block holds the state until the query has gathered, also once a
    // search has taken it up. The results are taken as soon as the walk has
    // gathered them, on its thread, rather than once the main queue hears
    // of it (behind the window's first painting, at a start); the block
    // still takes those of a query that the time limit stopped.
    search->setResultBlock([ahead](const std::shared_ptr<SpotlightEasySearch>&,
                               const std::shared_ptr<Platform::MetadataQuery>& query) { takeGathered(ahead, query); });
    search->query()->setGatheredHandler([weakAhead = std::weak_ptr(ahead), weakQuery = std::weak_ptr(search->query())] {
        const auto gathered = weakAhead.lock();
        const auto query = weakQuery.lock();
        if (gathered && query)
            takeGathered(gathered, query);
    });
    {
        std::lock_guard lock(waitingSearchAheadLock());
        waitingSearchAhead() = ahead;
    }
    search->startQuery(kApplicationsQuery, ahead->folders);
}

void SpotlightAppsSearcher::findAppsWithDelegate(const std::shared_ptr<SpotlightAppsSearcherDelegate>& delegate)
{
    m_pDelegate = delegate;
    AppReport::shared().updateStatus(QStringLiteral("Start search apps using Spotlight..."));

    const std::weak_ptr<SpotlightAppsSearcherDelegate> weakDelegate = m_pDelegate;
    const SearchAhead::Delivery deliver = [weakDelegate](const std::shared_ptr<Platform::MetadataQuery>& query) {
        QStringList paths;
        SizeCalculation::CachedSizes sizes;
        const QList<Platform::MetadataItem> results = query ? query->results() : QList<Platform::MetadataItem>();
        for (const Platform::MetadataItem& item : results) {
            const QVariant pathValue = item.valueForAttribute(Platform::MetadataAttributes::Path);
            if (pathValue.typeId() != QMetaType::QString)
                continue;
            const QString path = pathValue.toString();
            paths.append(path);
            const QVariant size = item.valueForAttribute(Platform::MetadataAttributes::FSSize);
            if (isNumber(size) && size.toDouble() > double(kMinCachedBundleSize))
                sizes.insert(path, size.toULongLong());
        }
        SizeCalculation::GetInstance().setCachedSizes(
            sizes.isEmpty() ? std::nullopt : std::optional<SizeCalculation::CachedSizes>(std::move(sizes)));
        AppReport::shared().updateStatus(QStringLiteral("End search apps using Spotlight..."));
        if (const auto delegate = weakDelegate.lock())
            delegate->onSpotlightAppsSearcherDoneWithPaths(paths);
    };

    // A query started ahead for these very folders serves this search once:
    // gathered already, its results are handed on here, else as soon as it
    // has gathered, on the thread that gathered; neither waits for the main
    // queue. For other folders (the locations changed meanwhile) it is
    // dropped.
    const QStringList folders = accessibleScanLocations();
    const std::shared_ptr<SearchAhead> ahead = takeWaitingSearchAhead();
    if (ahead && ahead->folders == folders) {
        std::shared_ptr<Platform::MetadataQuery> gathered;
        {
            std::lock_guard lock(ahead->lock);
            if (!ahead->gathered) {
                ahead->delivery = deliver;
                return;
            }
            gathered = ahead->query;
        }
        deliver(gathered);
        return;
    }
    Platform::DispatchQueue::main()->async([ahead, folders, deliver] {
        stopSearchOf(ahead);
        const auto search = std::make_shared<SpotlightEasySearch>();
        search->setResultBlock([deliver](const std::shared_ptr<SpotlightEasySearch>&,
                                   const std::shared_ptr<Platform::MetadataQuery>& query) { deliver(query); });
        search->startQuery(kApplicationsQuery, folders);
    });
}
