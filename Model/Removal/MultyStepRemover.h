#pragma once

#include "Model/Removal/PreremovalCloseAlertResponse.h"
#include "Model/ScriptExecution/AppleScriptsManager2Delegate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BashScript;
struct BashTaskExecutionResult;
class BrowserCleanupReset;
class ChainMethod;
class CompoundBashScript;
class MultyStepRemoverData;
class RemoveAccumulator;
class UnifiedRemoveErrorInfo;
class UnifiedRemover;
class UnifiedRemoverProgressListener;

// One try of a removal job, from the preparation to the finish: the items
// report what stands in their way, running applications are closed (or
// terminated), locked files get an unlock script, the pre-removal script
// runs, the items are removed one after another, then emptied folders go,
// the Dock restarts when its list changed, the post-removal script runs,
// and the finish checks "/etc/sudoers" after failures, hands the statistics
// over, resets the browsers' clean-up (BrowserCleanupReset) and calls the
// completion, once.
//
// A try cancelled at the close question, whose pre-removal script did not
// run, or stopped before its items were reached, removes nothing and skips
// straight to the finish. Main thread only; each object runs once. In a
// try of more than a few items the per-file looks at the disk of the start
// run elsewhere: the locked-file checks of the preparation on a background
// queue (the close question waits for them), the start of the engine's
// run, which opens the removal log before any item, on a background queue.
class MultyStepRemover : public AppleScriptsManager2Delegate, public std::enable_shared_from_this<MultyStepRemover> {
    struct PassKey { };

public:
    using Completion = std::function<void()>;
    using ErrorInfos = std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>>;
    // Shows the alert that explains the wrong permissions of "/etc/sudoers"
    // as a sheet on the window; the application's views register it.
    using SudoersAlertPresenter = std::function<void(QObject* window)>;
    // Shows the panel that grants access to the scripts folder as a sheet
    // on the window; the answer is whether the user confirmed. The default
    // (and what none restores) is the packaged runner's access panel.
    using GrantAccessPresenter
        = std::function<void(QObject* window, const QString& folderPath, std::function<void(bool)> answer)>;

    static constexpr int kSudoersPermissions = 0440;
    // A try of at most this many items looks at its files and starts its
    // run in the turn of the main loop that reaches those steps: moving the
    // work to another queue would cost more than the work.
    static constexpr size_t kItemsStartedAtOnce = 64;

    static std::shared_ptr<MultyStepRemover> init();
    // The try collects into the given accumulator.
    static std::shared_ptr<MultyStepRemover> initWithAccumulator(std::shared_ptr<RemoveAccumulator> accumulator);
    MultyStepRemover(PassKey, std::shared_ptr<RemoveAccumulator> accumulator);
    ~MultyStepRemover() override;

    // Ignored once started: the new completion is never called.
    void startUsing(const std::shared_ptr<MultyStepRemoverData>& data, Completion completion);
    // Passed on to the item-by-item phase; before it, ends the try at the
    // next step without removing anything.
    void stop();

    const std::shared_ptr<UnifiedRemover>& unifiedRemover() const { return m_unifiedRemover; }
    // The failed items, set at the finish; none when no item was tried.
    const std::optional<ErrorInfos>& notRemovedInfo() const { return m_notRemovedInfo; }
    void setNotRemovedInfo(std::optional<ErrorInfos> infos) { m_notRemovedInfo = std::move(infos); }
    // The try ended before its items were reached.
    bool isEndedBeforeRemoval() const { return m_endedBeforeRemoval; }
    bool isFinished() const { return m_finished; }
    const std::shared_ptr<RemoveAccumulator>& accumulator() const { return m_accumulator; }
    const std::shared_ptr<CompoundBashScript>& compoundBashScriptBeforeRemove() const { return m_before; }
    const std::shared_ptr<CompoundBashScript>& compoundBashScriptAfterRemove() const { return m_after; }

    void appleScriptsManagerNeedAccessToScriptsFolderWithFolder(
        const QString& folderPath, std::function<void(bool granted)> continueHandler) override;

    // The browsers' clean-up that every try resets at its finish; none
    // gives back the browsers' own.
    static void setBrowserCleanupReset(std::shared_ptr<BrowserCleanupReset> reset);
    static void setSudoersAlertPresenter(SudoersAlertPresenter presenter);
    static void setGrantAccessPresenter(GrantAccessPresenter presenter);
    // The file whose permissions are checked after a try with failures;
    // tests point it at a file of their own.
    static void setSudoersPath(const QString& path);
    static QString sudoersPath();

private:
    using Next = std::function<void()>;

    void prepare(const Next& next);
    void closeApplications(const Next& next);
    void askToClose(bool suggestTermination, const Next& next);
    void handleCloseAnswer(PreremovalCloseAlertResponse response, const Next& next);
    void unlock(const Next& next);
    void runPreremovalScript(const Next& next);
    // The pre-removal parts from the one at `first` on, each run of them
    // in one task, the kill of the user's applications in one of its own.
    void runPreremovalParts(qsizetype first, std::function<void(bool performed)> done);
    // More items than kItemsStartedAtOnce.
    bool startsInTurns() const;
    void startItemByItemPhase();
    void startAfterChain();
    // What the unlock cleared and is still in place is locked again, in a
    // task of its own.
    void relock(const Next& next);
    void removeEmptyFolders(const Next& next);
    void relaunchDock(const Next& next);
    void runPostremovalScript(const Next& next);
    void finishStep(const Next& next);
    void finish();
    void endBeforeRemoval();
    std::function<void(const Next&)> step(void (MultyStepRemover::*action)(const Next&));
    // False, and the try ends, when a stop arrived meanwhile.
    bool continuesAfterStop();
    void checkSudoersPermissions();
    static void resetBrowserCleanup();
    // Runs the script as a task with this object as its delegate; the
    // answer comes on the main queue.
    void runScript(const std::shared_ptr<BashScript>& script, std::function<void(bool performed)> answer);

    const std::shared_ptr<RemoveAccumulator> m_accumulator;
    bool m_used = false;
    bool m_stopRequested = false;
    bool m_endedBeforeRemoval = false;
    bool m_finished = false;
    std::shared_ptr<MultyStepRemoverData> m_data;
    Completion m_completion;
    std::shared_ptr<CompoundBashScript> m_before;
    std::shared_ptr<CompoundBashScript> m_after;
    std::shared_ptr<UnifiedRemover> m_unifiedRemover;
    std::optional<ErrorInfos> m_notRemovedInfo;
    std::shared_ptr<ChainMethod> m_chain;
    std::shared_ptr<ChainMethod> m_afterChain;
};
