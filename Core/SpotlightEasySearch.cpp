#include "Core/SpotlightEasySearch.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <mutex>
#include <set>

namespace {

// The searches that are running; holding them here keeps them alive.
std::mutex& runningSearchesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::shared_ptr<SpotlightEasySearch>>& runningSearches()
{
    static std::set<std::shared_ptr<SpotlightEasySearch>> searches;
    return searches;
}

} // namespace

SpotlightEasySearch::SpotlightEasySearch()
    : m_pMetadataQuery(std::make_shared<Platform::MetadataQuery>())
    , m_observerToken(std::make_shared<int>(0))
{
    // Finish notifications of every query arrive here; the handler keeps
    // only those of this search's own query. The token dies with the search,
    // so the raw pointer is never used after it.
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        Platform::MetadataQuery::DidFinishGatheringNotification,
        [this](const Platform::Notification& notification) { onQueryDidFinishGathering(notification); });
}

SpotlightEasySearch::~SpotlightEasySearch()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    m_pMetadataQuery->stop();
}

void SpotlightEasySearch::startQuery(const QString& predicateFormat, const QStringList& folders)
{
    startQuery(Platform::MetadataPredicate::predicateWithFormat(predicateFormat), folders);
}

void SpotlightEasySearch::startQuery(const QString& predicateFormat)
{
    startQuery(predicateFormat, QStringList());
}

void SpotlightEasySearch::startQuery(const Platform::MetadataPredicate& predicate, const QStringList& folders)
{
    m_pMetadataQuery->setPredicate(predicate);
    if (!folders.isEmpty())
        m_pMetadataQuery->setSearchScopes(folders);

    const std::shared_ptr<SpotlightEasySearch> self = weak_from_this().lock();
    if (self) {
        std::lock_guard lock(runningSearchesMutex());
        runningSearches().insert(self);
    }
    if (!m_pMetadataQuery->start()) {
        endSearch();
        return;
    }
    if (self) {
        // The set holds the search while it runs; the timer only looks for
        // it, so that a search that ended earlier, and its query's results,
        // go as soon as the caller lets go of them.
        Platform::DispatchQueue::main()->after(m_maxWaitTime, [weak = std::weak_ptr(self)] {
            if (const auto search = weak.lock())
                search->stopQuery();
        });
    }
}

void SpotlightEasySearch::stopQuery()
{
    endSearch();
}

int SpotlightEasySearch::runningSearchesCount()
{
    std::lock_guard lock(runningSearchesMutex());
    return int(runningSearches().size());
}

void SpotlightEasySearch::onQueryDidFinishGathering(const Platform::Notification& notification)
{
    if (Platform::MetadataQuery::senderOfNotification(notification) != m_pMetadataQuery->identifier())
        return;
    endSearch();
}

void SpotlightEasySearch::endSearch()
{
    // Held here so that leaving the set cannot destroy the search midway.
    const std::shared_ptr<SpotlightEasySearch> self = weak_from_this().lock();
    if (!m_pMetadataQuery->isStopped())
        m_pMetadataQuery->stop();
    if (m_pResultBlock) {
        // Taken out before the call, so that the block runs once even when
        // it ends the search again itself.
        ResultBlock block = std::move(m_pResultBlock);
        m_pResultBlock = nullptr;
        block(self, m_pMetadataQuery);
    }
    if (self) {
        std::lock_guard lock(runningSearchesMutex());
        runningSearches().erase(self);
    }
}
