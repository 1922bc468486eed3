// The review's removal: its tries (started, stopped, gone on with), their
// progress and their end, the recommendations and the scan that follow,
// and the closing of the review, asked first while a removal runs. Part of
// SelectedFilesVC, kept apart for its size.

#include "Views/Details/SelectedFilesVC.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SelectedFilesGroupsByRemoveStatus.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Views/Controls/CustomProgressBar.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Details/ListsAfterRemoval.h"
#include "Views/Details/SelectedFilesDataDisplayController.h"
#include "Views/Details/SelectedFilesVCPresenterController.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

void SelectedFilesVC::startRemoving()
{
    if (!m_pRemoverInfo || !m_pRemoverInfo->isPossibleToRemove())
        return;
    if (m_pRemoverInfo->isRemoving()) {
        // A stopped try has not ended yet (No in the close alert): the new
        // try starts when it has.
        m_restartWhenTryEnds = true;
        m_removerIsWorking = true;
        m_progressBar->turnOnCandyAnimation(true);
        showRemovingState();
        return;
    }
    if (const auto presenter = presenterController(); presenter && presenter->replaceReviewBeforeTry())
        return;
    setViewVisibleAtTheLeft(nullptr);
    m_progressBar->turnOnCandyAnimation(true);
    m_removerIsWorking = true;
    if (!m_dragAndDropWasDisabled) {
        if (AppDelegate* delegate = AppDelegate::shared()) {
            delegate->dragAndDropManager().disable();
            m_dragAndDropWasDisabled = true;
        }
    }
    m_pRemoverInfo->removeWithMainWindow(window());
    showRemovingState();
}

void SelectedFilesVC::goOnRemoving()
{
    // The stopped try may have ended meanwhile: a new try takes only what
    // it left, and none follows one that removed everything. startRemoving
    // waits for a try that has not ended yet.
    if (m_pRemoverInfo && !m_pRemoverInfo->isRemoving() && m_pRemoverInfo->isFullyRemoved()) {
        tellHostTryEnded();
        return;
    }
    startRemoving();
}

void SelectedFilesVC::tellHostTryEnded()
{
    if (const auto presenter = presenterController())
        presenter->onReviewTryEnded();
}

void SelectedFilesVC::stopRemoving()
{
    m_progressBar->turnOnCandyAnimation(false);
    m_removerIsWorking = false;
    m_restartWhenTryEnds = false;
    if (m_pRemoverInfo)
        m_pRemoverInfo->stopRemove();
}

void SelectedFilesVC::showProgress()
{
    const int64_t total = m_pRemoverInfo->countOfItemsForRemove();
    const float fraction
        = total > 0 ? float(double(m_pRemoverInfo->getTotalRemovedCountOfItems()) / double(total)) : 0.99f;
    m_progressBar->show();
    m_progressBar->setProgress(std::clamp(fraction, 0.0f, 1.0f), false);
    m_labelCleanedSize->setText(
        SelectedFilesLocalizable::cleanedLabelTextForBytes(m_pRemoverInfo->getTotalRemovedSize()));
    m_labelCleanedSize->show();
    layoutSubviews();
}

void SelectedFilesVC::onRemoverDisplayInfoChanged(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    if (info != m_pRemoverInfo)
        return;
    if (info->isRemoving()) {
        showProgress();
        if (m_removerIsWorking)
            m_displayController->displayGroups(*m_groupsDuringRemove);
        return;
    }
    processTryEnd();
}

void SelectedFilesVC::processTryEnd()
{
    // The job says once per try that it ended, however often it reports a
    // change afterwards (each activation of the program looks for rows
    // removed meanwhile): the try's bytes and the preferences' reload are
    // counted once.
    const bool tryEnded = m_pRemoverInfo->takeFinishedTry();
    if (tryEnded) {
        NSUserDefaultsSettings::setCleanedFileSize(
            NSUserDefaultsSettings::cleanedFileSize() + m_pRemoverInfo->getRemovedSizeLastTry());
        Platform::UserDefaults::standardUserDefaults().synchronize();
        // Starting a script unpacks it: on a later turn than the try's
        // outcome, which shows the list again.
        Platform::DispatchQueue::main()->async([] { CustomBashScript::runKillAllPreferences(); });
        ListsAfterRemoval::followTry(*m_pRemoverInfo, m_removeFromNotificationInfo.get());
    }
    if (m_pRemoverInfo->getTotalRemovedSize() != 0)
        m_labelCleanedSize->setText(
            SelectedFilesLocalizable::cleanedLabelTextForBytes(m_pRemoverInfo->getTotalRemovedSize()));
    processRemoveFinish(tryEnded);
}

void SelectedFilesVC::processRemoveFinish(bool tryEnded)
{
    if (!m_pRemoverInfo->isAlreadyUseRemove()) {
        showBeginState();
        return;
    }
    // After each try, not after every later look for rows removed meanwhile.
    if (tryEnded)
        tryToShowRecommendations();
    if (std::exchange(m_restartWhenTryEnds, false) && !m_pRemoverInfo->isFullyRemoved()) {
        startRemoving();
        return;
    }
    m_removerIsWorking = false;
    m_progressBar->turnOnCandyAnimation(false);
    if (m_pRemoverInfo->isFullyRemoved())
        showFinishedState();
    else if (m_pRemoverInfo->isRemoveStopedLastTry())
        showStoppedState();
    else
        showFinishedWithErrorsState();
    // Closes asked for while the try was ending; a finished review that
    // went by itself took them along.
    if (!m_closeWhenTryEnds.empty())
        hideAnimation();
    else if (tryEnded && !m_closeQuestionShown)
        tellHostTryEnded();
}

void SelectedFilesVC::tryToShowRecommendations()
{
    const auto presenter = presenterController();
    ApplicationsVC* host = presenter ? presenter->controller() : nullptr;
    BottomBarVC* bottomBar = host ? host->bottomBarVC() : nullptr;
    if (!bottomBar)
        return;
    RecommendationsManager& recommendations = RecommendationsManager::sharedManager();
    recommendations.setLastRecommendationDateToPast();
    recommendations.tryToShowRecommendationWithListener(bottomBar->recommendationListener());
}

void SelectedFilesVC::scanRemainsOfRemovedApplications()
{
    AppDelegate* delegate = AppDelegate::shared();
    // Hidden, not closed: closing the window would ask the review again;
    // the window goes with its controller.
    QWidget* reviewWindow = window();
    if (delegate && delegate->isMainWindowOpened()) {
        delegate->makeMainWindowActive();
        const auto runner = Platform::ModalRunner::shared();
        if (QObject* sheet = runner->attachedSheet(reviewWindow))
            runner->endSheet(sheet, Platform::Alert::ModalResponseAbort);
        reviewWindow->hide();
        delegate->closeFastRemoveCtrl();
        AppNotification::CreateStartRescanNotification();
        return;
    }
    if (delegate)
        delegate->createWindowController();
    reviewWindow->hide();
    if (delegate)
        delegate->closeFastRemoveCtrl();
}

void SelectedFilesVC::applicationWillBecomeActive()
{
    if (m_pRemoverInfo && !m_pRemoverInfo->isRemoving())
        m_pRemoverInfo->checkAlreadyRemovedItems();
}

void SelectedFilesVC::hideAnimationWithCompletion(std::function<void(bool)> completion)
{
    const auto presenter = presenterController();
    if (presenter && !presenter->isReadyToWork()) {
        if (completion)
            completion(false);
        return;
    }
    if (m_removerIsWorking) {
        stopRemoving();
        const auto alert = ColoredAlert::ColoredAlertWithMessageText(SelectedFilesLocalizable::closeAlertMessageText(),
            SelectedFilesLocalizable::closeAlertOK(), SelectedFilesLocalizable::closeAlertCancel(),
            SelectedFilesLocalizable::closeAlertInformativeText());
        QPointer<SelectedFilesVC> self(this);
        m_closeQuestionShown = true;
        alert->beginSheetModalForWindow(window(), [self, alert, completion](long response) {
            if (!self) {
                if (completion)
                    completion(false);
                return;
            }
            self->m_closeQuestionShown = false;
            // No to a review whose removal finished meanwhile goes on as
            // after any success.
            if (response == Platform::Alert::DefaultReturn || self->closesWhenFinished()) {
                self->hideAnimationWithCompletion(completion);
                return;
            }
            self->goOnRemoving();
            if (completion)
                completion(false);
        });
        return;
    }
    if (m_pRemoverInfo)
        m_pRemoverInfo->stopRemove();
    // The stopped try still reports to the screen until it has ended (the
    // item in flight, the retry of what failed, the steps after the items)
    // and counts what it removed then: the screen closes once it has.
    if (m_pRemoverInfo && m_pRemoverInfo->isRemoving()) {
        m_closeWhenTryEnds.push_back(std::move(completion));
        return;
    }
    std::vector<std::function<void(bool)>> completions = std::exchange(m_closeWhenTryEnds, {});
    completions.push_back(std::move(completion));
    QPointer<SelectedFilesVC> self(this);
    auto closed = [self, completions] {
        if (self)
            self->releaseDragAndDrop();
        for (const auto& done : completions) {
            if (done)
                done(true);
        }
    };
    if (presenter)
        presenter->processCloseActionWithCompletion(closed);
    else
        closed();
}

bool SelectedFilesVC::isPossibleToClose() const
{
    return !m_removerIsWorking && !(m_pRemoverInfo && m_pRemoverInfo->isRemoving());
}

void SelectedFilesVC::releaseDragAndDrop()
{
    AppDelegate* delegate = AppDelegate::shared();
    if (!delegate)
        return;
    if (m_dragAndDropWasDisabled) {
        m_dragAndDropWasDisabled = false;
        delegate->dragAndDropManager().enable();
    }
    // The coordinator's requests belong to the main window's review; a
    // review in a window of its own leaves them to it.
    if (!m_removeDialogClosedTold && isRemoveFromApp()) {
        m_removeDialogClosedTold = true;
        delegate->dragAndDropManager().onRemoveDialogClosed();
    }
}

