#pragma once

#include "Views/Details/SelectedFilesDataDisplayControllerDelegate.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class AttributedTextField;
class CustomButton;
class CustomCheckboxInSelectedFiles;
class CustomFirstButtonInSelectedFiles;
class CustomProgressBar;
class CustomSecondButtonInSelectedFiles;
class QLabel;
class QShortcut;
class RemoveFromNotificationInfoData;
class RemoverDisplayInfo;
class SelectedFilesDataDisplayController;
class SelectedFilesDialogPurposeViewController;
class SelectedFilesGroups;
class SelectedFilesGroupsByRemoveStatus;
class SelectedFilesGroupsByType;
class SelectedFilesVCPresenterController;
class SelectedFilesView;
class SpecificRemoveInfo;

namespace Platform {
class OutlineView;
} // namespace Platform

// The review-before-removal screen: everything about to be removed, grouped
// by kind, under a header that sums it up; Remove once a background check
// says every row can go; then the progress, Stop, and the outcome row by
// row, with Retry and a hint at each row that failed. It owns one removal
// job for its whole life and is its only listener. While a removal it
// started runs, drops of applications on the window are refused; they are
// accepted again when the screen closes or is destroyed, whatever closed
// it. Main thread only.
class SelectedFilesVC : public QWidget, public SelectedFilesDataDisplayControllerDelegate {
    Q_OBJECT
public:
    enum class State { Begin, AllRemovedAlready, Removing, Stopped, FinishedWithErrors, Finished };

    static constexpr int BottomLeftWidthWithView = 157;
    static constexpr int BottomLeftWidthWithoutView = 57;
    static inline const QString FirstButtonAccessibilityId = QStringLiteral("uaid:RemoveDialogFirstButton");
    static inline const QString SecondButtonAccessibilityId = QStringLiteral("uaid:RemoveDialogSecondButton");
    static inline const QString FinishedLabelAccessibilityId
        = QStringLiteral("uaid:RemoveDialogSuccessfullyFinishedLabel");

    explicit SelectedFilesVC(QWidget* parent = nullptr);
    ~SelectedFilesVC() override;

    // Set by the opener before the view is shown: the request of the main
    // window, or the model of a removal requested from the helper's panel.
    void setSpecificRemoveInfo(std::shared_ptr<SpecificRemoveInfo> info) { m_specificRemoveInfo = std::move(info); }
    const std::shared_ptr<SpecificRemoveInfo>& specificRemoveInfo() const { return m_specificRemoveInfo; }
    void setRemoveFromNotificationInfo(std::shared_ptr<RemoveFromNotificationInfoData> info)
    {
        m_removeFromNotificationInfo = std::move(info);
    }
    const std::shared_ptr<RemoveFromNotificationInfoData>& removeFromNotificationInfo() const
    {
        return m_removeFromNotificationInfo;
    }
    bool isRemoveFromNotification() const { return m_removeFromNotificationInfo != nullptr; }
    bool isRemoveFromApp() const { return !isRemoveFromNotification(); }
    void setPresenterController(const std::shared_ptr<SelectedFilesVCPresenterController>& presenter)
    {
        m_presenterController = presenter;
    }
    std::shared_ptr<SelectedFilesVCPresenterController> presenterController() const
    {
        return m_presenterController.lock();
    }

    // The one-time set-up: builds the job from the request, shows the
    // Begin state and starts the check of what can be removed. In the main
    // window the job's rows are made at once and the list and header show
    // on a later turn of the main loop (a turn for each half of the work
    // for thousands of files); in a window of its own all at once.
    void awakeFromNib();
    // Calls the block, on a turn of the main loop of its own, once the list
    // and header have first been shown; at once when they have been.
    void whenFirstStateShown(std::function<void()> block);

    // The completion hears whether the screen closed. During a removal it
    // stops it and asks first; a stopped try that has not ended yet still
    // reports to the screen, which closes once it has.
    void hideAnimationWithCompletion(std::function<void(bool)> completion);
    void hideAnimation() { hideAnimationWithCompletion({}); }
    // Neither during a removal nor while a stopped try has not ended.
    bool isPossibleToClose() const;
    bool isRemovingProcessing() const override { return m_removerIsWorking; }
    std::shared_ptr<RemoverDisplayInfo> removerDisplayInfo() const override { return m_pRemoverInfo; }
    bool hasSelectedAppAndFirstResponder() const { return false; }

    void startRemoving();
    void stopRemoving();
    // The Scan button when everything requested was gone already: back to
    // the main window (made when missing, else rescanning), and this
    // review's window goes.
    void scanRemainsOfRemovedApplications();
    void escPressed();
    void keyPressed(uint16_t keyCode);
    void applicationWillBecomeActive();
    // Accepts drops of applications again if this screen refused them, and
    // tells the drop coordinator the screen is gone; once. The host calls
    // it when it lets go of the screen; destruction does too.
    void releaseDragAndDrop();
    void onShowSuccessfullRemoveStateCheckboxPressed();
    void onSettingsDidChanged();

    // The job's reports.
    void onRemoverDisplayInfoChanged(const std::shared_ptr<RemoverDisplayInfo>& info);
    void onRemoverDisplayInfoRemovePossibilityInProgress(const std::shared_ptr<RemoverDisplayInfo>& info);
    void onRemoverDisplayInfoRemovePossibilityCheckCompleted(const std::shared_ptr<RemoverDisplayInfo>& info);

    State state() const { return m_state; }
    bool dragAndDropWasDisabled() const { return m_dragAndDropWasDisabled; }
    CustomProgressBar* progressBar() const { return m_progressBar; }
    QLabel* labelCleanedSize() const { return m_labelCleanedSize; }
    QLabel* underTitleLabel() const { return m_underTitleLabel; }
    QLabel* resultStatus() const { return m_resultStatus; }
    CustomFirstButtonInSelectedFiles* firstButton() const { return m_firstButton; }
    CustomSecondButtonInSelectedFiles* secondButton() const { return m_secondButton; }
    CustomCheckboxInSelectedFiles* showSuccessfulRemoveState() const { return m_showSuccessfulRemoveState; }
    Platform::OutlineView* outlineView() const { return m_outlineView; }
    SelectedFilesDataDisplayController* displayController() const { return m_displayController.get(); }
    SelectedFilesDialogPurposeViewController* purposeTitleViewController() const
    {
        return m_purposeTitleViewController;
    }
    // The first button's key: Return or Escape, by state.
    int firstButtonKeyEquivalent() const { return m_firstButtonKey; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Listener;

    void buildViews();
    void layoutSubviews();
    void buildRemoveArrays();
    // The Begin state as the review first shows it; its check of the rows
    // starts here.
    void showFirstState();
    // Shown by the main window's slide (its first state comes a turn after
    // the job's rows).
    bool slidesIn() const;
    bool m_firstStateShown = false;
    std::vector<std::function<void()>> m_afterFirstState;
    void updatePurposeTitleView();
    void setViewVisibleAtTheLeft(QWidget* view);
    void setSecondButtonVisibilityHidden(bool hidden);
    void setFirstButton(const QString& title, void (SelectedFilesVC::*action)(), int key);
    // The grouping of the Begin and Finished states.
    SelectedFilesGroups& mainGroupsPresentation() const;
    void showBeginState();
    void showAllRemovedAlreadyState();
    void showRemovingState();
    void showStoppedState();
    void showFinishedWithErrorsState();
    void showFinishedState();
    void showProgress();
    void processTryEnd();
    void processRemoveFinish(bool tryEnded);
    // No at the close question: on with what the stopped try left.
    void goOnRemoving();
    // The try has ended and none follows.
    void tellHostTryEnded();
    // A finished review of the main window goes by itself unless the box
    // says to show it.
    bool closesWhenFinished() const;
    void tryToShowRecommendations();
    void firstButtonPressed();

    bool m_awakeFromNibInitially = true;
    CustomProgressBar* m_progressBar = nullptr;
    QLabel* m_labelCleanedSize = nullptr;
    QLabel* m_underTitleLabel = nullptr;
    bool m_removerIsWorking = false;
    bool m_restartWhenTryEnds = false;
    bool m_closeQuestionShown = false;
    // The closes asked for while a stopped try was still ending.
    std::vector<std::function<void(bool)>> m_closeWhenTryEnds;
    std::shared_ptr<RemoverDisplayInfo> m_pRemoverInfo;
    Platform::OutlineView* m_outlineView = nullptr;
    bool m_dragAndDropWasDisabled = false;
    // The drop coordinator was told that this screen closed.
    bool m_removeDialogClosedTold = false;
    std::shared_ptr<SpecificRemoveInfo> m_specificRemoveInfo;
    std::shared_ptr<RemoveFromNotificationInfoData> m_removeFromNotificationInfo;
    std::weak_ptr<SelectedFilesVCPresenterController> m_presenterController;
    QWidget* m_purposeTitleContainer = nullptr;
    SelectedFilesDialogPurposeViewController* m_purposeTitleViewController = nullptr;
    std::unique_ptr<SelectedFilesGroupsByType> m_groupsByType;
    std::unique_ptr<SelectedFilesGroupsByRemoveStatus> m_groupsDuringRemove;
    std::unique_ptr<SelectedFilesGroupsByRemoveStatus> m_groupsAfterRemoveWithErrors;
    CustomFirstButtonInSelectedFiles* m_firstButton = nullptr;
    CustomSecondButtonInSelectedFiles* m_secondButton = nullptr;
    QLabel* m_resultStatus = nullptr;
    int m_leftViewContainerMinWidth = BottomLeftWidthWithoutView;
    CustomCheckboxInSelectedFiles* m_showSuccessfulRemoveState = nullptr;
    std::unique_ptr<SelectedFilesDataDisplayController> m_displayController;
    SelectedFilesView* m_view = nullptr;
    QShortcut* m_returnShortcut = nullptr;
    QShortcut* m_enterShortcut = nullptr;
    void (SelectedFilesVC::*m_firstButtonAction)() = nullptr;
    int m_firstButtonKey = 0;
    bool m_secondButtonHidden = false;
    State m_state = State::Begin;
    std::shared_ptr<Listener> m_listener;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
