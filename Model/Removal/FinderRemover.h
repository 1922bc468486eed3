#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class AppleScriptsManager2Delegate;
class BashScript;
class FinderRemoveDataInfo;
class FinderRemoverItem;
class FinderRemoverListener;
struct BashTaskExecutionResult;

// A script remover of the privileged retry: one batch of failed files, one
// script task, one use. It describes the items (a path that is gone, or is no
// longer the entry examined, is not retried), runs its script, then checks
// on the main queue which paths are gone and tells its listener.
class FinderRemover : public std::enable_shared_from_this<FinderRemover> {
public:
    FinderRemover(const std::shared_ptr<FinderRemoverListener>& listener,
        const std::shared_ptr<AppleScriptsManager2Delegate>& appleScriptsManagerDelegate);
    virtual ~FinderRemover() = default;
    FinderRemover(const FinderRemover&) = delete;
    FinderRemover& operator=(const FinderRemover&) = delete;

    std::shared_ptr<FinderRemoverListener> listener() const { return m_listener.lock(); }
    std::shared_ptr<AppleScriptsManager2Delegate> appleScriptsManagerDelegate() const
    {
        return m_appleScriptsManagerDelegate.lock();
    }
    const std::vector<std::shared_ptr<FinderRemoverItem>>& sourceItems() const { return m_sourceItems; }
    // The items not removed: those that could not be described and those
    // still present after the script.
    const std::vector<std::shared_ptr<FinderRemoverItem>>& removeErrors() const { return m_removeErrors; }

    // Refused (false) once started.
    bool addItem(const std::shared_ptr<FinderRemoverItem>& item);
    bool addItems(const std::vector<std::shared_ptr<FinderRemoverItem>>& items);
    // False when already used. A subclass then describes its items,
    // launches its script and answers true without waiting.
    virtual bool start();

protected:
    // The records of the items that may be retried, in item order; the
    // others go to removeErrors.
    const std::vector<std::shared_ptr<FinderRemoveDataInfo>>& describeItems();
    const std::vector<std::shared_ptr<FinderRemoveDataInfo>>& removeDataInfos() const { return m_removeDataInfos; }
    // Runs the script as a task; its result comes to handleTaskResult on the
    // main queue, and the task keeps the remover alive until then.
    void launch(const std::shared_ptr<BashScript>& script);
    virtual void handleTaskResult(const BashTaskExecutionResult& result) = 0;
    // Where the moved entries went, for the references that follow them.
    virtual void recordMoves() { }
    // The existence check and the two reports; ends every handleTaskResult.
    // A path the script reported gone from the folder it checked counts as
    // removed; any other counts as removed only when nothing is at it and
    // no folder on its way is a link now (which would make the path look
    // elsewhere).
    void checkRemovedItems();
    // What a task that did not run said first; none when it said nothing.
    static std::optional<Platform::Error> firstErrorOf(const BashTaskExecutionResult& result);
    // Notes that the script took the entry of this path away.
    void noteReportedGone(const QString& path) { m_reportedGone.insert(path); }
    // The NUL-separated fields of a file the script wrote, which is then
    // deleted with its folder; none when it is no regular file or holds
    // more than kMaxScriptOutputSize bytes.
    static constexpr qint64 kMaxScriptOutputSize = 64 << 20;
    static QList<QByteArray> takeScriptOutput(const QString& path);

private:
    const std::weak_ptr<FinderRemoverListener> m_listener;
    const std::weak_ptr<AppleScriptsManager2Delegate> m_appleScriptsManagerDelegate;
    bool m_isUsed = false;
    std::vector<std::shared_ptr<FinderRemoverItem>> m_sourceItems;
    std::vector<std::shared_ptr<FinderRemoveDataInfo>> m_removeDataInfos;
    std::vector<std::shared_ptr<FinderRemoverItem>> m_removeErrors;
    QSet<QString> m_reportedGone;
};
