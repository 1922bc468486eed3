/*
 * Carries one removal from its preparation to its completion in two chains of steps. The first
 * lets the items announce themselves, asks about running applications, gathers the kill and unlock
 * parts in m_before and runs them; the engine then removes the items, and its completion starts
 * the second chain, which locks again, tidies up and runs m_after. A step goes on by calling next,
 * now or from a later callback, and a step that does not call it leaves its chain there. An early
 * end and a full run both come to finish, which acts once.
 */
#include "Model/Removal/MultyStepRemover.h"

#include "Core/ChainMethod.h"
#include "Core/NSErrorExtra.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Extensions/BrowserExtensionsCleanupReset.h"
#include "Model/Removal/BrowserCleanupReset.h"
#include "Model/Removal/DockChanger.h"
#include "Model/Removal/LockedFilesRemoveAlertManager.h"
#include "Model/Removal/MultyStepRemoverData.h"
#include "Model/Removal/PreremovalCloseAlertManager.h"
#include "Model/Removal/RemoveAccumulator.h"
#include "Model/Removal/UnifiedEmptyFolderRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveItem.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/Removal/UserPkillBashScript.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/PkillBashScript.h"
#include "Network/ServerCommunication.h"
#include "Model/ScriptExecution/AppleScriptsManager2.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"

#include <QFile>

#include <mutex>

#include <sys/stat.h>

namespace {

// The scripts folder's access panel, kept while it shows.
void showAccessPanel(QObject* window, const QString& folder, std::function<void(bool)> answer)
{
    // The panel exists only once the call below returns, so the callback cannot capture it
    // directly: it captures this holder, which is filled afterwards and keeps the panel until the
    // answer empties it.
    auto kept = std::make_shared<std::shared_ptr<Platform::OpenPanel>>();
    *kept = AppleScriptsManager2::shared().showScriptsFolderAccessPanel(
        folder, window, [kept, answer = std::move(answer)](long response) {
            kept->reset();
            // Any response other than OK counts as a refusal.
            answer(response == Platform::ModalRunner::ModalResponseOK);
        });
}

// Hooks shared by all removers of the process. They are read and written under the lock, but
// copied out and called without it: the mutex is not recursive, so a hook that called one of the
// setters would otherwise block itself.
struct Registrations {
    std::mutex lock;
    MultyStepRemover::SudoersAlertPresenter sudoersAlert;
    MultyStepRemover::GrantAccessPresenter grantAccess = showAccessPanel;
    std::shared_ptr<BrowserCleanupReset> browserCleanupReset = std::make_shared<BrowserExtensionsCleanupReset>();
    QString sudoersPath = QStringLiteral("/etc/sudoers");
};

Registrations& registrations()
{
    static Registrations instance;
    return instance;
}

} // namespace

std::shared_ptr<MultyStepRemover> MultyStepRemover::init()
{
    return initWithAccumulator(RemoveAccumulator::init());
}

std::shared_ptr<MultyStepRemover> MultyStepRemover::initWithAccumulator(std::shared_ptr<RemoveAccumulator> accumulator)
{
    // A missing accumulator is replaced by a new one, so the steps use m_accumulator without a
    // check.
    return std::make_shared<MultyStepRemover>(
        PassKey {}, accumulator ? std::move(accumulator) : RemoveAccumulator::init());
}

// Both scripts exist and are empty from the start, and startUsing replaces them only with ones
// that are not null, so the steps can ask isEmpty at once.
MultyStepRemover::MultyStepRemover(PassKey, std::shared_ptr<RemoveAccumulator> accumulator)
    : m_accumulator(std::move(accumulator))
    , m_before(CompoundBashScript::makeCompoundBashScript())
    , m_after(CompoundBashScript::makeCompoundBashScript())
{
}

MultyStepRemover::~MultyStepRemover() = default;

void MultyStepRemover::setBrowserCleanupReset(std::shared_ptr<BrowserCleanupReset> reset)
{
    std::lock_guard lock(registrations().lock);
    // None gives the browsers' own clean-up back.
    registrations().browserCleanupReset = reset ? std::move(reset) : std::make_shared<BrowserExtensionsCleanupReset>();
}

void MultyStepRemover::resetBrowserCleanup()
{
    std::shared_ptr<BrowserCleanupReset> reset;
    {
        std::lock_guard lock(registrations().lock);
        reset = registrations().browserCleanupReset;
    }
    if (!reset)
        return;
    reset->resetSharedFirefoxPluginsCleaner();
    reset->resetV8CleanerIfNeeded();
}

void MultyStepRemover::setSudoersAlertPresenter(SudoersAlertPresenter presenter)
{
    std::lock_guard lock(registrations().lock);
    // An empty presenter is allowed here and means that no alert is shown; the access panel's
    // setter below puts its standard one back instead.
    registrations().sudoersAlert = std::move(presenter);
}

void MultyStepRemover::setGrantAccessPresenter(GrantAccessPresenter presenter)
{
    std::lock_guard lock(registrations().lock);
    registrations().grantAccess = presenter ? std::move(presenter) : GrantAccessPresenter(showAccessPanel);
}

void MultyStepRemover::setSudoersPath(const QString& path)
{
    std::lock_guard lock(registrations().lock);
    registrations().sudoersPath = path;
}

QString MultyStepRemover::sudoersPath()
{
    std::lock_guard lock(registrations().lock);
    return registrations().sudoersPath;
}

void MultyStepRemover::startUsing(const std::shared_ptr<MultyStepRemoverData>& data, Completion completion)
{
    // One object serves one try: a second call is dropped, and its completion is never called.
    if (m_used)
        return;
    m_used = true;
    m_data = data;
    m_completion = std::move(completion);
    if (m_data) {
        // The caller's own script is used, not a copy: parts already in it run before the kill and
        // unlock parts, which are appended to the same object.
        if (m_data->compoundBashScriptBeforeRemove)
            m_before = m_data->compoundBashScriptBeforeRemove;
        if (m_data->compoundBashScriptAfterRemove)
            m_after = m_data->compoundBashScriptAfterRemove;
    }
    m_chain = std::make_shared<ChainMethod>();
    // The order matters: the close answer and the unlock both append to m_before, and the last
    // step runs it.
    m_chain->addStep(step(&MultyStepRemover::prepare))
        .addStep(step(&MultyStepRemover::closeApplications))
        .addStep(step(&MultyStepRemover::unlock))
        .addStep(step(&MultyStepRemover::runPreremovalScript));
    m_chain->run();
}

void MultyStepRemover::stop()
{
    // Before the engine exists a stop only leaves a mark, which the next step that checks it acts
    // on. Afterwards the engine is told directly and the mark stays unset, so the second chain
    // still locks again and cleans up after a stopped removal.
    if (m_unifiedRemover) {
        m_unifiedRemover->stop();
        return;
    }
    m_stopRequested = true;
}

// A false answer has already finished the try, so the caller just returns and must not call next.
bool MultyStepRemover::continuesAfterStop()
{
    if (!m_stopRequested)
        return true;
    endBeforeRemoval();
    return false;
}

bool MultyStepRemover::startsInTurns() const
{
    // Exactly kItemsStartedAtOnce items still count as few. The same answer decides both how the
    // flags are checked and where the engine is started.
    return m_data && m_data->unifiedRemoverItems && m_data->unifiedRemoverItems->size() > kItemsStartedAtOnce;
}

void MultyStepRemover::prepare(const Next& next)
{
    // The items tell what they are here. The flags of more than a few
    // files are looked at on a background queue, and the close question
    // waits for them.
    const auto& locked = m_accumulator->lockedFilesManager();
    // When this is true, m_data and its item list are there, which the code after the early return
    // below relies on.
    const bool deferred = startsInTurns();
    if (deferred)
        locked->setChecksDeferred(true);
    if (m_data && m_data->unifiedRemoverItems) {
        for (const auto& item : *m_data->unifiedRemoverItems) {
            if (item)
                item->onUnifiedRemoverPrepareForRemove(m_accumulator);
        }
    }
    // Deferring covers only the loop above: a path added later is looked at at once instead of
    // waiting for a check that no one starts.
    if (deferred)
        locked->setChecksDeferred(false);
    if (!deferred) {
        next();
        return;
    }
    // The lists read the dates of an application's files when it turns
    // leftover, which it does when its bundle goes first: read here, away
    // from the main loop, they are known by then (read once, a file's dates
    // are kept).
    std::vector<std::shared_ptr<AppDependencyItem>> files;
    for (const auto& item : *m_data->unifiedRemoverItems) {
        if (auto file = std::dynamic_pointer_cast<AppDependencyItem>(item))
            files.push_back(std::move(file));
    }
    // The work goes back to the main queue before the flag checks, because checkDeferredPaths
    // takes its list from members that belong to the main thread. It then uses the background
    // queue itself and calls next on the main queue, so the close question comes after both the
    // dates and the locks.
    Platform::DispatchQueue::global()->async([files = std::move(files), locked, next] {
        for (const auto& file : files)
            (void)file->getCreationDate();
        Platform::DispatchQueue::main()->async([locked, next] { locked->checkDeferredPaths(next); });
    });
}

void MultyStepRemover::closeApplications(const Next& next)
{
    if (!continuesAfterStop())
        return;
    askToClose(false, next);
}

void MultyStepRemover::askToClose(bool suggestTermination, const Next& next)
{
    if (!m_data) {
        next();
        return;
    }
    // The callback holds a strong reference, unlike the steps, so this object stays while the
    // question is open.
    m_accumulator->preremoveAlertManager()->askToCloseRunningApplications(m_data->windowForFinderAlert.data(),
        suggestTermination, [self = shared_from_this(), next](PreremovalCloseAlertResponse response) {
            self->handleCloseAnswer(response, next);
        });
}

void MultyStepRemover::handleCloseAnswer(PreremovalCloseAlertResponse response, const Next& next)
{
    using Response = PreremovalCloseAlertResponse;
    // The stop may have come while the question was showing.
    if (!continuesAfterStop())
        return;
    switch (response) {
    // Nothing is killed yet: the script is only appended and runs with the other parts in
    // runPreremovalScript. Where there is nothing to terminate, the try goes on without it.
    case Response::PreremovalCloseAlertResponseTerminate:
        if (const auto script = m_accumulator->preremoveAlertManager()->buildTerminationScript())
            m_before->append(script);
        next();
        return;
    case Response::PreremovalCloseAlertResponseCancel:
        // Without next the chain stays here, so neither the unlock nor the removal is reached.
        endBeforeRemoval();
        return;
    case Response::PreremovalCloseAlertResponseContinue:
        // Asked again, now offering to terminate what still runs.
        askToClose(true, next);
        return;
    case Response::PreremovalCloseAlertResponseProceed:
    // An answer not named above is taken as Proceed.
    default:
        next();
        return;
    }
}

void MultyStepRemover::unlock(const Next& next)
{
    if (!continuesAfterStop())
        return;
    // Deleted files need no unlock: the permanent route clears the flags
    // itself.
    if (!m_data || m_data->unifiedRemoverUsePermanentRemoveForFiles) {
        next();
        return;
    }
    // The unlock part is in m_before before next is called, so the next step's isEmpty check
    // already sees it.
    m_accumulator->lockedFilesManager()->appendUnlockScript(m_before, next);
}

void MultyStepRemover::runPreremovalScript(const Next& next)
{
    if (!continuesAfterStop())
        return;
    if (m_before->isEmpty()) {
        startItemByItemPhase();
        next();
        return;
    }
    const auto self = shared_from_this();
    // The stop is checked again in the callback, as the scripts may take long. When a part was not
    // performed, no item is removed and the try ends as one that ended before the removal.
    runPreremovalParts(0, [self](bool performed) {
        if (!self->continuesAfterStop())
            return;
        if (performed)
            self->startItemByItemPhase();
        else
            self->endBeforeRemoval();
    });
    // This is the last step, so next only completes the chain, perhaps while the scripts still
    // run; the removal waits for the callback above, not for this call.
    next();
}

// Runs the parts from first on as a row of tasks, each started from the answer of the one before,
// and calls done once. With parts A, B, K, C, where K is the kill run as the user, the calls get
// first 0, 2, 3 and 4: A and B together, K alone, C alone, then done with true.
void MultyStepRemover::runPreremovalParts(qsizetype first, std::function<void(bool performed)> done)
{
    // The kill of the user's applications runs as the user, in a task of
    // its own: in one task with a part that needs administrator rights it
    // would run as root. The parts keep their order.
    const auto isUsersOwn = [](const std::shared_ptr<BashScript>& part) {
        return bool(std::dynamic_pointer_cast<UserPkillBashScript>(part));
    };
    const QList<std::shared_ptr<BashScript>>& parts = m_before->scripts();
    if (first >= parts.size()) {
        done(true);
        return;
    }
    // One past the last part of this task; the next call starts there. A user's own part keeps it
    // at first + 1, while any other part draws in those after it up to the next user's own one.
    qsizetype end = first + 1;
    std::shared_ptr<BashScript> task = parts[first];
    if (!isUsersOwn(parts[first])) {
        while (end < parts.size() && !isUsersOwn(parts[end]))
            ++end;
        // No user's own part is among them, so the whole script runs as it stands instead of being
        // put together anew.
        if (first == 0 && end == parts.size()) {
            task = m_before;
        } else {
            auto together = CompoundBashScript::makeCompoundBashScript();
            for (qsizetype index = first; index < end; ++index)
                together->append(parts[index]);
            task = together;
        }
    }
    const std::weak_ptr<MultyStepRemover> weak = shared_from_this();
    runScript(task, [weak, end, done = std::move(done)](bool performed) {
        const auto self = weak.lock();
        // A part that was not performed ends the row: the parts after it are not started.
        if (!self || !performed) {
            done(false);
            return;
        }
        self->runPreremovalParts(end, std::move(done));
    });
}

void MultyStepRemover::startItemByItemPhase()
{
    if (!m_data) {
        // Even with no data there is a second chain to run, which ends in finish and so reaches
        // the completion.
        startAfterChain();
        return;
    }
    // From this assignment on, stop goes to the engine instead of leaving a mark, also while the
    // engine's start still waits on the background queue.
    m_unifiedRemover = UnifiedRemover::initWithPermanentlyFlag(m_data->unifiedRemoverUsePermanentRemoveForFiles);
    m_unifiedRemover->setWindowForFinderAlert(m_data->windowForFinderAlert.data());
    // The job keeps this object until the try ends; the engine does not.
    const std::weak_ptr<MultyStepRemover> weak = shared_from_this();
    Completion completion = [weak] {
        if (const auto self = weak.lock())
            self->startAfterChain();
    };
    if (!startsInTurns()) {
        m_unifiedRemover->removeItems(m_data->unifiedRemoverItems.value_or(MultyStepRemoverData::Items()),
            m_data->unifiedRemoverProgressListener.lock(), std::move(completion));
        return;
    }
    // The start of the run opens the removal log, which looks at every
    // file before the first is removed: it runs on a background queue. A
    // stop meanwhile reaches the engine, which then starts no item. What
    // the start held goes back to the main queue to be let go there.
    struct Start {
        std::shared_ptr<UnifiedRemover> remover;
        MultyStepRemoverData::Items items;
        std::shared_ptr<UnifiedRemoverProgressListener> listener;
    };
    // The listener is locked before the change of queue, so the background task holds either a
    // living listener or none.
    auto start = std::make_shared<Start>(
        Start { m_unifiedRemover, m_data->unifiedRemoverItems.value_or(MultyStepRemoverData::Items()),
            m_data->unifiedRemoverProgressListener.lock() });
    Platform::DispatchQueue::global()->async([start, completion]() mutable {
        start->remover->removeItems(start->items, start->listener, std::move(completion));
        // The reference is moved, not copied, into the empty task: the background task keeps none,
        // and the last one goes when the main queue drops that task.
        Platform::DispatchQueue::main()->async([start = std::move(start)] {});
    });
}

void MultyStepRemover::startAfterChain()
{
    m_afterChain = std::make_shared<ChainMethod>();
    // The Dock step may append kills to m_after, so it has to come before the step that runs
    // m_after. The finish is last, so the completion is called only after all the cleaning up.
    m_afterChain->addStep(step(&MultyStepRemover::relock))
        .addStep(step(&MultyStepRemover::removeEmptyFolders))
        .addStep(step(&MultyStepRemover::relaunchDock))
        .addStep(step(&MultyStepRemover::runPostremovalScript))
        .addStep(step(&MultyStepRemover::finishStep));
    m_afterChain->run();
}

void MultyStepRemover::relock(const Next& next)
{
    const auto& locked = m_accumulator->lockedFilesManager();
    const std::shared_ptr<BashScript> script = locked->buildRelockScript();
    // No script means that nothing was unlocked, so there are no locks to give back either.
    if (!script) {
        next();
        return;
    }
    // The answer is ignored: giving back through the descriptors is meant for what the script left
    // unlocked, also when it was not performed. The capture copies the shared pointer behind the
    // reference, so the manager lives until then.
    runScript(script, [locked, next](bool) {
        locked->giveBackLocks();
        next();
    });
}

void MultyStepRemover::removeEmptyFolders(const Next& next)
{
    if (!m_data) {
        next();
        return;
    }
    UnifiedEmptyFolderRemover::initWithFolders(m_data->emptyFoldersForRemove, m_data->emptyFolderPlaces)
        ->removePermanently(m_data->unifiedRemoverUsePermanentRemoveForFiles, next);
}

void MultyStepRemover::relaunchDock(const Next& next)
{
    // Dock instances that would not quit are killed by the post-removal
    // script.
    DockChanger::GetInstance().relaunchDockIfNeededWithDelayedTasks(m_after, next);
}

void MultyStepRemover::runPostremovalScript(const Next& next)
{
    if (m_after->isEmpty()) {
        next();
        return;
    }
    // The items are already dealt with, so a script that was not performed does not keep the try
    // from finishing.
    runScript(m_after, [next](bool) { next(); });
}

void MultyStepRemover::runScript(const std::shared_ptr<BashScript>& script, std::function<void(bool performed)> answer)
{
    BashTaskFactory factory = makeBashTaskFactory(script);
    // The delegate is held weakly, so a task does not keep this object. Through it the request for
    // access to the scripts folder reaches the last method of this class.
    factory.delegate = weak_from_this();
    factory.completion
        = [answer = std::move(answer)](const BashTaskExecutionResult& result) { answer(result.taskPerformed); };
    factory.runBashTask();
}

void MultyStepRemover::finishStep(const Next& next)
{
    finish();
    next();
}

// Binds a method of this class into the form a chain takes. If the object is gone when the step's
// turn comes, next is not called and the chain goes no further.
std::function<void(const MultyStepRemover::Next&)> MultyStepRemover::step(void (MultyStepRemover::*action)(const Next&))
{
    // The job keeps this object for the whole try; a chain that ends early
    // must not keep it too.
    const std::weak_ptr<MultyStepRemover> weak = shared_from_this();
    return [weak, action](const Next& next) {
        if (const auto self = weak.lock())
            (self.get()->*action)(next);
    };
}

void MultyStepRemover::endBeforeRemoval()
{
    // Set before finish, because finish calls the completion, and the caller may ask there how the
    // try ended.
    m_endedBeforeRemoval = true;
    finish();
}

void MultyStepRemover::finish()
{
    // Several ways lead here, so the mark is set before anything else: a call that comes back in
    // from the completion or an alert does nothing.
    if (m_finished)
        return;
    m_finished = true;
    // With no engine there is no list at all, which differs from the empty list of a removal that
    // left nothing behind.
    m_notRemovedInfo = m_unifiedRemover ? m_unifiedRemover->getNotRemovedInfo() : std::nullopt;
    if (m_notRemovedInfo && !m_notRemovedInfo->empty())
        checkSudoersPermissions();
    ServerCommunication::shared().sendCollectedRemovedData();
    // The next try reads the browsers' files afresh.
    resetBrowserCleanup();
    // The completion is taken out of the member first, so it runs at most once and what it
    // captured is let go when this method ends. It comes last, when the not-removed list has its
    // final errors.
    if (const Completion completion = std::exchange(m_completion, nullptr))
        completion();
}

// Expects m_notRemovedInfo to be there, which finish checks before the call. Without a window, or
// when the file cannot be looked at, the errors stay as the engine gave them.
void MultyStepRemover::checkSudoersPermissions()
{
    QObject* window = m_data ? m_data->windowForFinderAlert.data() : nullptr;
    if (!window)
        return;
    struct stat status { };
    if (::stat(QFile::encodeName(sudoersPath()).constData(), &status) != 0)
        return;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
    // file's mode of 0100644 is compared as 0644. The match must be exact, so a mode stricter than
    // kSudoersPermissions counts as wrong too.
    if ((status.st_mode & 07777) == kSudoersPermissions)
        return;
    // Administrator rights cannot work while the file is writable: every
    // failure shows that cause.
    const Platform::Error error = NSErrorExtra::sudoersFileHasWrongPermissions();
    // Each entry keeps its item and gets the new error in place of its own.
    for (auto& info : *m_notRemovedInfo)
        info = UnifiedRemoveErrorInfo::initWithItem(info->item(), error);
    SudoersAlertPresenter presenter;
    {
        std::lock_guard lock(registrations().lock);
        presenter = registrations().sudoersAlert;
    }
    // The finish does not wait for the answer.
    if (presenter)
        presenter(window);
}

void MultyStepRemover::appleScriptsManagerNeedAccessToScriptsFolderWithFolder(
    const QString& folderPath, std::function<void(bool granted)> continueHandler)
{
    QObject* window = m_data ? m_data->windowForFinderAlert.data() : nullptr;
    GrantAccessPresenter presenter;
    {
        std::lock_guard lock(registrations().lock);
        presenter = registrations().grantAccess;
    }
    // With nowhere to show the panel the answer is a refusal given at once, so whoever asked is
    // not left waiting for it.
    if (!window || !presenter) {
        if (continueHandler)
            continueHandler(false);
        return;
    }
    presenter(window, folderPath, std::move(continueHandler));
}
