#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Spotlight/MetadataPredicate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <cstddef>
#include <functional>
#include <memory>

namespace Platform {

// One file found by a metadata query, with its attributes (see
// MetadataAttributes): path, names, content type, sizes, and the bundle
// identifier of a bundle that names one. There is no usage store, so
// kMDItemLastUsedDate is never present.
struct MetadataItem {
    QVariantMap attributes;

    QVariant valueForAttribute(const QString& attribute) const { return attributes.value(attribute); }
};

// A file search in the manner of the Mac's metadata queries, answered by
// walking the search scopes in the background instead of asking an index.
//
// The walk never follows a symbolic link (a link is tested as a file of its
// own), reports packages without entering them, and leaves out entries whose
// name begins with "." together with everything below them, as an index of
// the user's files would. When the walk is over the query posts
// DidFinishGatheringNotification on the main queue, with its identifier under
// SenderKey. stop() ends gathering: the results found so far stay, and no
// notification follows. The query is driven from the main thread; its results
// may be read from any thread.
class MetadataQuery {
public:
    static inline const QString DidFinishGatheringNotification
        = QStringLiteral("NSMetadataQueryDidFinishGatheringNotification");
    // The payload key naming the query that posted (its identifier()).
    static inline const QString SenderKey = QStringLiteral("MetadataQuerySender");

    // Scopes that stand for several folders: the Mac folders of this computer
    // (/Applications, /Library, /System, /Users, /Volumes), and the home
    // folder of the user. Without scopes a query searches the computer.
    static inline const QString LocalComputerScope = QStringLiteral("kMDQueryScopeComputer");
    static inline const QString UserHomeScope = QStringLiteral("kMDQueryScopeHome");

    MetadataQuery();
    ~MetadataQuery();
    MetadataQuery(const MetadataQuery&) = delete;
    MetadataQuery& operator=(const MetadataQuery&) = delete;

    // Unique in the process, never 0.
    quint64 identifier() const { return m_identifier; }
    // The identifier of the query that posted the notification; 0 when it
    // names none.
    static quint64 senderOfNotification(const Notification& notification);

    void setPredicate(const MetadataPredicate& predicate) { m_predicate = predicate; }
    // Parses the format; answers whether it is a valid predicate.
    bool setPredicateFormat(const QString& format, const QStringList& arguments = {});
    const MetadataPredicate& predicate() const { return m_predicate; }

    // Folder paths, or the scope constants above.
    void setSearchScopes(const QStringList& scopes) { m_searchScopes = scopes; }
    const QStringList& searchScopes() const { return m_searchScopes; }

    // Starts gathering; false (and nothing starts) without a valid predicate
    // or while the query is gathering. A stopped query may start again, with
    // its results emptied.
    bool start();
    void stop();
    // Called on the thread that gathered, as soon as a run of start() has
    // gathered all its results (they can be read then), before the main
    // queue hears of it; not for a run stopped before. Set before start().
    void setGatheredHandler(std::function<void()> handler) { m_gatheredHandler = std::move(handler); }

    bool isStarted() const;
    bool isGathering() const;
    bool isStopped() const;

    int resultCount() const;
    // An item without attributes outside 0 to resultCount()−1.
    MetadataItem resultAtIndex(int index) const;
    QList<MetadataItem> results() const;

    // The folders that the scopes stand for, nested ones left out.
    static QStringList resolvedScopeFolders(const QStringList& scopes);

    // How many threads walk the entries of a scope (four by default; the
    // results are the same for any count). For tests.
    static std::size_t walkingThreads();
    static void setWalkingThreads(std::size_t threads);

    struct Run;

private:
    quint64 m_identifier;
    MetadataPredicate m_predicate;
    QStringList m_searchScopes;
    std::shared_ptr<Run> m_run;
    bool m_started = false;
    std::function<void()> m_gatheredHandler;
};

} // namespace Platform
