/*
 * Carries the common steps of a removal by script that runs once per object. Items are collected
 * until start closes the list, describeItems then separates those whose entry is still the
 * examined one from the rest, and launch runs the script and brings its result to the main queue.
 * checkRemovedItems judges the outcome mainly by looking at the paths again and reports it to the
 * listener. takeScriptOutput fetches what a script wrote to a file and clears that file away.
 */
#include "Model/Removal/FinderRemover.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/Removal/FinderRemoveDataInfo.h"
#include "Model/Removal/FinderRemoverItem.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// For "/a/b/c" this examines "/a" and "/a/b" but not the entry itself; the search begins at index
// 1 to skip the root slash. A folder that cannot be examined, including one that no longer exists,
// answers true like a link, because what lies behind it cannot be judged.
bool hasLinkOnTheWay(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    for (qsizetype slash = native.indexOf('/', 1); slash > 0; slash = native.indexOf('/', slash + 1)) {
        struct stat status { };
        if (::lstat(native.left(slash).constData(), &status) != 0 || S_ISLNK(status.st_mode))
            return true;
    }
    return false;
}

} // namespace

FinderRemover::FinderRemover(const std::shared_ptr<FinderRemoverListener>& listener,
    const std::shared_ptr<AppleScriptsManager2Delegate>& appleScriptsManagerDelegate)
    : m_listener(listener)
    , m_appleScriptsManagerDelegate(appleScriptsManagerDelegate)
{
}

bool FinderRemover::addItem(const std::shared_ptr<FinderRemoverItem>& item)
{
    // Once start was called the list is closed, and false tells the caller that the item was not
    // taken.
    if (m_isUsed)
        return false;
    m_sourceItems.push_back(item);
    return true;
}

bool FinderRemover::addItems(const std::vector<std::shared_ptr<FinderRemoverItem>>& items)
{
    if (m_isUsed)
        return false;
    m_sourceItems.insert(m_sourceItems.end(), items.begin(), items.end());
    return true;
}

bool FinderRemover::start()
{
    if (m_isUsed)
        return false;
    // Never lowered here, so a second start is refused and further items need a new remover.
    m_isUsed = true;
    return true;
}

const std::vector<std::shared_ptr<FinderRemoveDataInfo>>& FinderRemover::describeItems()
{
    // To be called once per run, as a second call would append every item again. Items that cannot
    // be described, null ones included, go straight to the errors and are not among the infos
    // returned for the script.
    for (const auto& item : m_sourceItems) {
        if (auto info = FinderRemoveDataInfo::buildUsing(item))
            m_removeDataInfos.push_back(std::move(info));
        else
            m_removeErrors.push_back(item);
    }
    return m_removeDataInfos;
}

void FinderRemover::launch(const std::shared_ptr<BashScript>& script)
{
    BashTaskFactory factory = makeBashTaskFactory(script);
    factory.delegate = m_appleScriptsManagerDelegate;
    // The callback owns the remover, which keeps it alive until the result was handled even if the
    // caller lets go of it. The result is captured by value because the main queue handles it
    // after the callback has returned.
    auto self = shared_from_this();
    factory.completion = [self](const BashTaskExecutionResult& result) {
        Platform::dispatchAsyncMain([self, result] { self->handleTaskResult(result); });
    };
    factory.runBashTask();
}

std::optional<Platform::Error> FinderRemover::firstErrorOf(const BashTaskExecutionResult& result)
{
    // A missing list and an empty one both mean no error; otherwise the first stands for them all.
    if (!result.errors || result.errors->isEmpty())
        return std::nullopt;
    return result.errors->first();
}

void FinderRemover::checkRemovedItems()
{
    recordMoves();
    std::vector<std::shared_ptr<FinderRemoverItem>> removed;
    for (const auto& info : m_removeDataInfos) {
        // The path as it was: a file moved to the Trash counts as removed,
        // a dangling link left in its place does not. Through a link on
        // the way the path may show another folder's entry, or none; and a
        // look refused on the way tells nothing.
        const bool gone = m_reportedGone.contains(info->path())
            || (NSFileManagerUtils::isMissingWithoutTraversingSymbolicLinkAtPath(info->path())
                && !hasLinkOnTheWay(info->path()));
        // Items that are still there join those that describeItems turned down.
        if (gone)
            removed.push_back(info->item());
        else
            m_removeErrors.push_back(info->item());
    }
    // Fetched after the sorting, so the error list is complete even when there is no listener any
    // more.
    const auto target = listener();
    if (!target)
        return;
    auto self = shared_from_this();
    // Sent even when nothing was removed, and before the finish, so a listener has the full result
    // when the end is announced.
    target->onRemover(self, removed);
    target->onRemoverFinished(self);
}

QList<QByteArray> FinderRemover::takeScriptOutput(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Written with the administrator's rights: read only as a regular file
    // of a bounded size, never through a link, a pipe or a device.
    Platform::Error error;
    const std::optional<QByteArray> bytes
        = Platform::RegularFile::read(path, kMaxScriptOutputSize, Platform::RegularFile::Links::Refuse, &error);
    // Deletes the folder that holds the file, not just the file: for "/tmp/x/out" all of "/tmp/x"
    // goes. The output must therefore lie in a folder of its own. This runs after the read, and
    // also when the read failed.
    Platform::FileManager::defaultManager().removeItemAtPath(QFileInfo(path).path());
    if (!bytes) {
        // No file at all just means that there is no output, so it is not logged.
        if (error.code() != ENOENT)
            qWarning(
                "FinderRemover: the script's output is not read: %s", qUtf8Printable(error.localizedDescription()));
        return {};
    }
    // A zero byte after the last entry produces an empty final element, and an empty file gives a
    // single empty one, so callers must expect empty entries.
    return bytes->split('\0');
}
