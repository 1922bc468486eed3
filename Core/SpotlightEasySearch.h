#pragma once

#include "Platform/Spotlight/MetadataQuery.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One metadata query with a time limit. The result block receives the
// search and its query once: when gathering has finished, when the time
// limit stopped the query (with what was gathered so far), or at once when
// the query could not start. While it runs the search keeps itself alive in
// a class-level set, so callers need not hold it. Create it with
// std::make_shared and use it on the main thread.
class SpotlightEasySearch : public std::enable_shared_from_this<SpotlightEasySearch> {
public:
    using ResultBlock = std::function<void(
        const std::shared_ptr<SpotlightEasySearch>& search, const std::shared_ptr<Platform::MetadataQuery>& query)>;

    static constexpr double DefaultMaxWaitTime = 30.0;

    SpotlightEasySearch();
    ~SpotlightEasySearch();
    SpotlightEasySearch(const SpotlightEasySearch&) = delete;
    SpotlightEasySearch& operator=(const SpotlightEasySearch&) = delete;

    void setResultBlock(ResultBlock block) { m_pResultBlock = std::move(block); }

    // An empty folder list leaves the query's default scope.
    void startQuery(const QString& predicateFormat, const QStringList& folders);
    void startQuery(const QString& predicateFormat);
    // For predicates that take values (never spliced into the format).
    void startQuery(const Platform::MetadataPredicate& predicate, const QStringList& folders);
    void stopQuery();

    double maxWaitTime() const { return m_maxWaitTime; }
    void setMaxWaitTime(double seconds) { m_maxWaitTime = seconds; }

    const std::shared_ptr<Platform::MetadataQuery>& query() const { return m_pMetadataQuery; }

    // How many searches the class-level set keeps alive.
    static int runningSearchesCount();

private:
    void onQueryDidFinishGathering(const Platform::Notification& notification);
    void endSearch();

    std::shared_ptr<Platform::MetadataQuery> m_pMetadataQuery;
    ResultBlock m_pResultBlock;
    double m_maxWaitTime = DefaultMaxWaitTime;
    // Registers the notification observer; dies with the search.
    std::shared_ptr<int> m_observerToken;
};
