/*
 * Runs the review of one removal: it builds a job, lists its rows, lets the job check what can be
 * removed, and then moves between the begin, removing, stopped, failed, finished and
 * already-removed states. awakeFromNib has to run before the state methods, because it makes the
 * list controller and the job they use. The job reports through the listener object, which passes
 * its calls on to the screen. Each state method sets the title, the grouping shown in the list,
 * and the first button's title, action and key together; the layout follows from which controls
 * are then hidden.
 */
#include "Views/Details/SelectedFilesVC.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/Leftovers/RemoveFromNotificationInfoData.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/RemoverDisplayInfoListener.h"
#include "Model/Removal/RemoverDisplayRemovePossibilityCheckListener.h"
#include "Model/Removal/SelectedFilesGroupsByRemoveStatus.h"
#include "Model/Removal/SelectedFilesGroupsByType.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/TrashManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/CustomProgressBar.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/SelectedFilesDataDisplayController.h"
#include "Views/Details/SelectedFilesDialogPurposeViewController.h"
#include "Views/Details/SelectedFilesView.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

#include <QGuiApplication>
#include <QShortcut>
#include <QTimer>

namespace {

constexpr int SideMargin = 20;
constexpr int TitleTop = 14;
constexpr int TitleHeight = 26;
constexpr int HeaderTop = 50;
constexpr int HeaderHeight = 44;
constexpr int ListBottomSpacing = 16;
constexpr int ButtonHeight = 34;
constexpr int FirstButtonWidth = 120;
constexpr int SecondButtonWidth = 110;
constexpr int ButtonSpacing = 12;
constexpr int ProgressBarWidth = 300;
constexpr int ProgressBarHeight = 14;
constexpr uint16_t ReturnKeyCode = 36;

QColor labelColor()
{
    return NSColorExtra::selectedFilesCellTextColor().toQColor();
}

// Runs the block on a later turn of the main loop, after the window's
// events and the timers that are due. A timer object: Qt's single shot of
// no delay is a queued call, which runs with the other queued calls of its
// turn, one after another.
void onLaterTurn(QObject* context, std::function<void()> block)
{
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    // The context is both the timer's parent and the connection's receiver, so if it is destroyed
    // first the block never runs.
    QObject::connect(timer, &QTimer::timeout, context, [timer, block = std::move(block)] {
        // Asked for before the block runs, since the block may destroy the context and the timer
        // with it.
        timer->deleteLater();
        block();
    });
    timer->start(0);
}

} // namespace

// The screen's face towards its job, which holds its listeners weakly.
class SelectedFilesVC::Listener : public RemoverDisplayInfoListener,
                                  public RemoverDisplayRemovePossibilityCheckListener {
public:
    explicit Listener(SelectedFilesVC* screen)
        : m_screen(screen)
    {
    }
    void onRemoverDisplayInfoChanged(const std::shared_ptr<RemoverDisplayInfo>& info) override
    {
        if (m_screen)
            m_screen->onRemoverDisplayInfoChanged(info);
    }
    void onRemoverDisplayInfoRemovePossibilityInProgress(const std::shared_ptr<RemoverDisplayInfo>& info) override
    {
        if (m_screen)
            m_screen->onRemoverDisplayInfoRemovePossibilityInProgress(info);
    }
    void onRemoverDisplayInfoRemovePossibilityCheckCompleted(const std::shared_ptr<RemoverDisplayInfo>& info) override
    {
        if (m_screen)
            m_screen->onRemoverDisplayInfoRemovePossibilityCheckCompleted(info);
    }

private:
    // Becomes null when the screen is destroyed, so a report arriving after that does nothing.
    QPointer<SelectedFilesVC> m_screen;
};

// Makes the views only. The job is built in awakeFromNib from m_removeFromNotificationInfo or
// m_specificRemoveInfo, so whichever applies has to be set before that call.
SelectedFilesVC::SelectedFilesVC(QWidget* parent)
    : QWidget(parent)
    , m_listener(std::make_shared<Listener>(this))
{
    setObjectName(QStringLiteral("SelectedFilesVC"));
    buildViews();
}

SelectedFilesVC::~SelectedFilesVC()
{
    // The observer blocks capture this, so they have to go before the screen does. The job is
    // tested below because a screen that never went through awakeFromNib has none.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    if (m_pRemoverInfo)
        m_pRemoverInfo->stopRemove();
    // However the screen went (closed, replaced, or its window destroyed),
    // drops of applications are accepted again.
    releaseDragAndDrop();
}

void SelectedFilesVC::buildViews()
{
    m_view = new SelectedFilesView(this);
    m_underTitleLabel = DependenciesCellParts::makeLabel(m_view, FontName::openSansSemibold, 17, labelColor());
    m_purposeTitleContainer = new QWidget(m_view);
    m_outlineView = new Platform::OutlineView(m_view);
    m_outlineView->setFrameShape(QFrame::NoFrame);
    m_outlineView->setIndentationPerLevel(16);
    m_outlineView->setBackgroundColor(NSColorExtra::selectedFilesBackgroundColor().toQColor());
    m_progressBar = new CustomProgressBar(m_view);
    m_progressBar->awakeFromNib();
    m_progressBar->hide();
    m_labelCleanedSize = DependenciesCellParts::makeLabel(m_view, FontName::openSans, 13, labelColor());
    m_resultStatus = DependenciesCellParts::makeLabel(m_view, FontName::openSansSemibold, 15, labelColor());
    m_firstButton = new CustomFirstButtonInSelectedFiles(m_view);
    m_secondButton = new CustomSecondButtonInSelectedFiles(m_view);
    for (CustomButton* button :
        { static_cast<CustomButton*>(m_firstButton), static_cast<CustomButton*>(m_secondButton) }) {
        button->setFont(NSFontOpenSans::openSansWithSize(14));
        // The buttons never take the keyboard focus; Return reaches the first one through the
        // shortcuts made below.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    m_showSuccessfulRemoveState = new CustomCheckboxInSelectedFiles(m_view);
    m_showSuccessfulRemoveState->setFont(NSFontOpenSans::openSansWithSize(13));
    m_showSuccessfulRemoveState->setFocusPolicy(Qt::NoFocus);
    m_showSuccessfulRemoveState->setImagePosition(CustomButton::ImagePosition::ImageLeft);
    m_showSuccessfulRemoveState->setAlignment(Platform::TextAlignment::Left);
    // Connected once for all states: firstButtonPressed calls whatever action the current state
    // has stored. The second button keeps one action, hiding the review, and only its title
    // changes.
    connect(m_firstButton, &QAbstractButton::clicked, this, &SelectedFilesVC::firstButtonPressed);
    connect(m_secondButton, &QAbstractButton::clicked, this, &SelectedFilesVC::hideAnimation);
    connect(m_showSuccessfulRemoveState, &QAbstractButton::clicked, this,
        &SelectedFilesVC::onShowSuccessfullRemoveStateCheckboxPressed);
    // The first button's Return; Escape reaches the screen as the window's
    // cancel notification.
    m_returnShortcut = new QShortcut(QKeySequence(Qt::Key_Return), this);
    // Qt tells the main Return key from the keypad's Enter, so each needs a shortcut of its own.
    m_enterShortcut = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    for (QShortcut* shortcut : { m_returnShortcut, m_enterShortcut }) {
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // The shortcut knows nothing of the button's state; without this test Return would
            // start the action while the button is disabled, for instance during the check.
            if (m_firstButton->isEnabled() && m_firstButton->isVisible())
                firstButtonPressed();
        });
    }
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_firstButton, FirstButtonAccessibilityId);
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_secondButton, SecondButtonAccessibilityId);
}

void SelectedFilesVC::awakeFromNib()
{
    // Only the first call does the work; a second would make another list controller and job and
    // register the observers again.
    if (!m_awakeFromNibInitially)
        return;
    m_awakeFromNibInitially = false;
    setViewVisibleAtTheLeft(nullptr);
    m_displayController = std::make_unique<SelectedFilesDataDisplayController>(m_outlineView, this);
    m_showSuccessfulRemoveState->setTitle(SelectedFilesLocalizable::showSuccessfulRemoveStateCheckboxTitle());
    m_showSuccessfulRemoveState->awakeFromNib();
    // Takes the stored setting over at once, because the observer added below hears of later
    // changes only.
    onSettingsDidChanged();

    m_purposeTitleViewController = new SelectedFilesDialogPurposeViewController(m_purposeTitleContainer);
    m_purposeTitleViewController->awakeFromNib();
    m_purposeTitleViewController->setGeometry(m_purposeTitleContainer->rect());
    m_dragAndDropWasDisabled = false;

    auto& center = Platform::NotificationCenter::defaultCenter();
    // Escape and the key presses are posted by the main window for its own
    // review; a review in a window of its own hears its window's keys.
    center.addObserver(m_observerToken, QStringLiteral("EscPressed"), [this](const Platform::Notification&) {
        if (isRemoveFromApp())
            escPressed();
    });
    center.addObserver(m_observerToken, AppNotification::KeyPressedNotificationName(),
        [this](const Platform::Notification& notification) {
            if (isRemoveFromApp())
                keyPressed(AppNotification::GetKeyCodeFromNotification(notification));
        });
    center.addObserver(m_observerToken, AppNotification::SettingsDidChangeNotificationName(),
        [this](const Platform::Notification&) { onSettingsDidChanged(); });
    // This connection ends with the screen by itself, unlike the observers above, which the
    // destructor removes by their token.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationWillBecomeActive();
    });

    buildRemoveArrays();
    m_resultStatus->clear();
    m_resultStatus->hide();
    m_firstButton->setEnabled(false);
    layoutSubviews();
    // A review put in place without a slide shows at once.
    if (!slidesIn()) {
        showFirstState();
        return;
    }
    // The job's rows are made in this turn, the list and the header in the
    // next one, before the slide that shows them starts: for thousands of
    // files each half is a turn of the main loop of its own.
    onLaterTurn(this, [this] { showFirstState(); });
}

void SelectedFilesVC::showFirstState()
{
    // May be reached more than once; without the flag the check would be started again.
    if (m_firstStateShown)
        return;
    showBeginState();
    updatePurposeTitleView();
    // showBeginState enables the button if the job says removal is possible. Before the check that
    // answer comes too early, so the button goes off again until the check completes.
    m_firstButton->setEnabled(false);
    layoutSubviews();
    // The check's first report shows the list again: a turn of its own
    // for a review that slides in.
    if (!slidesIn())
        m_pRemoverInfo->checkPosibilityOfRemoveWithListener(m_listener);
    else
        onLaterTurn(this, [this] { m_pRemoverInfo->checkPosibilityOfRemoveWithListener(m_listener); });
    m_firstStateShown = true;
    // The exchange empties the member before the blocks are queued, so each waiting block is
    // queued once, and a block that asks to wait again does not change the list being walked.
    for (auto& block : std::exchange(m_afterFirstState, {}))
        onLaterTurn(this, std::move(block));
}

bool SelectedFilesVC::slidesIn() const
{
    // A review without a specific remove info never slides; the pointer is tested before it is
    // asked.
    return isRemoveFromApp() && m_specificRemoveInfo && m_specificRemoveInfo->displayRemoveDialogAnimated();
}

// Runs the block at once if the first state is up. Otherwise it is kept, and showFirstState queues
// the kept blocks in the order they came, each on a timer of its own. An empty function is
// dropped, since calling one throws.
void SelectedFilesVC::whenFirstStateShown(std::function<void()> block)
{
    if (!block)
        return;
    if (m_firstStateShown)
        block();
    else
        m_afterFirstState.push_back(std::move(block));
}

void SelectedFilesVC::buildRemoveArrays()
{
    // The job is filled from one of two sources: the notification's collector if there is one,
    // otherwise the trash manager with the specific remove info.
    m_pRemoverInfo = RemoverDisplayInfo::init();
    if (m_removeFromNotificationInfo)
        m_removeFromNotificationInfo->itemsCollector().fillRemoveDisplayInfo(m_pRemoverInfo);
    else
        TrashManager::sharedInstance()->fillRemoverDisplayInfo(m_pRemoverInfo, m_specificRemoveInfo);
    // Set after the filling, so that the job does not know this screen's listener while its rows
    // are being added.
    m_pRemoverInfo->setListener(m_listener);
    m_groupsByType = std::make_unique<SelectedFilesGroupsByType>();
    // The two groupings by remove status differ only in the name for what is left: items being
    // removed while the job runs, items not removed once it has ended.
    m_groupsDuringRemove = std::make_unique<SelectedFilesGroupsByRemoveStatus>();
    m_groupsDuringRemove->setNotRemovedItemsGroupName(SelectedFilesLocalizable::removingItems());
    m_groupsDuringRemove->setRemovedItemsGroupName(SelectedFilesLocalizable::removedItems());
    m_groupsAfterRemoveWithErrors = std::make_unique<SelectedFilesGroupsByRemoveStatus>();
    m_groupsAfterRemoveWithErrors->setNotRemovedItemsGroupName(SelectedFilesLocalizable::notRemovedItems());
    m_groupsAfterRemoveWithErrors->setRemovedItemsGroupName(SelectedFilesLocalizable::removedItems());
}

SelectedFilesGroups& SelectedFilesVC::mainGroupsPresentation() const
{
    // A review started from a notification is grouped by that info object itself, any other by
    // type. buildRemoveArrays has to run first, because m_groupsByType is dereferenced here
    // without a test.
    if (m_removeFromNotificationInfo)
        return *m_removeFromNotificationInfo;
    return *m_groupsByType;
}

void SelectedFilesVC::updatePurposeTitleView()
{
    // m_groupsByType serves as the sign that the job was built, even when the notification's info
    // does the grouping.
    if (!m_purposeTitleViewController || !m_groupsByType)
        return;
    // The grouping holds the job's rows of the last display.
    mainGroupsPresentation().addItemsFrom(m_pRemoverInfo);
    // Both classes are groupings and header builders at once; the casts give the two arms of the
    // conditional a common type without copying either object.
    const PurposeViewDataBuilder& builder = m_removeFromNotificationInfo
        ? static_cast<const PurposeViewDataBuilder&>(*m_removeFromNotificationInfo)
        : static_cast<const PurposeViewDataBuilder&>(*m_groupsByType);
    m_purposeTitleViewController->setDisplayInfo(builder.buildPurposeViewData());
}

void SelectedFilesVC::onRemoverDisplayInfoRemovePossibilityInProgress(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    // Only the job the screen now holds may rebuild its list; a report from another job is
    // dropped.
    if (info != m_pRemoverInfo)
        return;
    m_displayController->displayGroups(mainGroupsPresentation());
    updatePurposeTitleView();
}

void SelectedFilesVC::onRemoverDisplayInfoRemovePossibilityCheckCompleted(
    const std::shared_ptr<RemoverDisplayInfo>& info)
{
    if (info != m_pRemoverInfo)
        return;
    m_displayController->displayGroups(mainGroupsPresentation());
    updatePurposeTitleView();
    // showBeginState has the last word: it turns the button off again when nothing can be removed,
    // or when the notification's review still has to be validated.
    m_firstButton->setEnabled(true);
    showBeginState();
}

// Title, action and key change together, so they belong to the same state. Both Return shortcuts
// work only when the key is Qt::Key_Return; a state passing Qt::Key_Escape turns them off. Whether
// the button is enabled is left to the caller.
void SelectedFilesVC::setFirstButton(const QString& title, void (SelectedFilesVC::*action)(), int key)
{
    m_firstButton->setTitle(title);
    m_firstButton->awakeFromNib();
    m_firstButtonAction = action;
    m_firstButtonKey = key;
    m_returnShortcut->setEnabled(key == Qt::Key_Return);
    m_enterShortcut->setEnabled(key == Qt::Key_Return);
    // A new title can change the button's width, and with it the place of everything to its left.
    layoutSubviews();
}

void SelectedFilesVC::firstButtonPressed()
{
    if (m_firstButtonAction)
        (this->*m_firstButtonAction)();
}

void SelectedFilesVC::setViewVisibleAtTheLeft(QWidget* view)
{
    // The argument picks the width kept free at the left, which moves the progress bar. It is then
    // only compared with the check box, so null hides the box.
    m_leftViewContainerMinWidth = view ? BottomLeftWidthWithView : BottomLeftWidthWithoutView;
    m_showSuccessfulRemoveState->setVisible(view == m_showSuccessfulRemoveState);
    layoutSubviews();
}

void SelectedFilesVC::setSecondButtonVisibilityHidden(bool hidden)
{
    // The layout reads this flag to give the hidden button's room to the labels.
    m_secondButtonHidden = hidden;
    m_secondButton->setHidden(hidden);
    layoutSubviews();
}

// Runs before the check and again when it completes, so it sets the title, the list and the
// buttons afresh each time.
void SelectedFilesVC::showBeginState()
{
    m_state = State::Begin;
    m_underTitleLabel->setText(isRemoveFromNotification()
            ? SelectedFilesLocalizable::dialogTitleAtStartForRemoveFromNotification()
            : SelectedFilesLocalizable::dialogTitleAtStart());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_underTitleLabel, std::nullopt);
    m_displayController->displayGroups(mainGroupsPresentation());
    m_displayController->expandFirstItemIfOnlyOneVisible();
    setFirstButton(SelectedFilesLocalizable::removeAtStart(), &SelectedFilesVC::startRemoving, Qt::Key_Return);
    const bool possible = m_pRemoverInfo && m_pRemoverInfo->isPossibleToRemove();
    // The helper's review knows first what is gone already.
    m_firstButton->setEnabled(possible && !m_removeFromNotificationInfo);
    m_secondButton->setTitle(isRemoveFromNotification()
            ? SelectedFilesLocalizable::closeAtStartForRemoveFromNotification()
            : SelectedFilesLocalizable::closeAtStart());
    m_secondButton->awakeFromNib();
    setSecondButtonVisibilityHidden(false);
    m_progressBar->hide();
    m_labelCleanedSize->clear();
    // Only once every row knows its size: what is gone already (the bundle
    // the user put in the Trash) counts its bytes among those removed, so
    // the result and its "Cleaned" tell the size the header and the
    // helper's panel told.
    if (!m_removeFromNotificationInfo || !possible)
        return;
    // Everything the helper asked for may be gone already; then the review
    // offers a scan instead.
    QPointer<SelectedFilesVC> self(this);
    // The answer may come late, so the screen is held weakly and the state is tested: once a
    // removal has started, the answer must not replace what is shown. The test also makes a second
    // answer do nothing after a first one has led to the already-removed state.
    m_removeFromNotificationInfo->validateIsAlreadyFullyRemovedInfo(m_pRemoverInfo, [self](bool fullyRemoved) {
        if (!self || self->m_state != State::Begin)
            return;
        if (fullyRemoved)
            self->showAllRemovedAlreadyState();
        else
            self->m_firstButton->setEnabled(true);
    });
}

void SelectedFilesVC::showAllRemovedAlreadyState()
{
    m_state = State::AllRemovedAlready;
    m_underTitleLabel->setText(
        SelectedFilesLocalizable::dialogTitleAtStartForRemoveFromNotificationWhenAllFilesRemoved());
    m_displayController->displayGroups(mainGroupsPresentation());
    setFirstButton(
        SelectedFilesLocalizable::scan(), &SelectedFilesVC::scanRemainsOfRemovedApplications, Qt::Key_Return);
    // showBeginState leaves the button off for a notification's review, so it has to be enabled
    // for the scan.
    m_firstButton->setEnabled(true);
    updatePurposeTitleView();
}

void SelectedFilesVC::showRemovingState()
{
    m_state = State::Removing;
    m_underTitleLabel->setText(SelectedFilesLocalizable::dialogTitleDuringRemove());
    m_displayController->displayGroups(*m_groupsDuringRemove);
    // Passing Escape as the key turns the Return shortcuts off, so a Return pressed out of habit
    // does not stop a running removal.
    setFirstButton(SelectedFilesLocalizable::stopDuringRemove(), &SelectedFilesVC::stopRemoving, Qt::Key_Escape);
    m_firstButton->setEnabled(true);
    setSecondButtonVisibilityHidden(true);
    m_resultStatus->hide();
    showProgress();
}

void SelectedFilesVC::showStoppedState()
{
    m_state = State::Stopped;
    m_underTitleLabel->setText(SelectedFilesLocalizable::dialogTitleAfterPartialRemoveStopped());
    m_displayController->displayGroups(*m_groupsAfterRemoveWithErrors);
    // The same action as in the begin state; only the title tells the user that this is a further
    // try.
    setFirstButton(
        SelectedFilesLocalizable::removeAfterPartialRemove(), &SelectedFilesVC::startRemoving, Qt::Key_Return);
    m_firstButton->setEnabled(true);
    m_secondButton->setTitle(SelectedFilesLocalizable::closeAfterPartialRemove());
    m_secondButton->awakeFromNib();
    setSecondButtonVisibilityHidden(false);
    m_progressBar->hide();
}

void SelectedFilesVC::showFinishedWithErrorsState()
{
    // Comes first because it sets the state, the title and the first button for a stopped removal,
    // which the lines below replace. The list, the second button and the hidden progress bar are
    // kept from it.
    showStoppedState();
    m_state = State::FinishedWithErrors;
    m_underTitleLabel->setText(SelectedFilesLocalizable::dialogTitleAfterPartialRemoveWithErrors());
    setFirstButton(
        SelectedFilesLocalizable::retryAfterPartialRemove(), &SelectedFilesVC::startRemoving, Qt::Key_Return);
    // Comes last, when the rows the hint is to stand at are already displayed.
    m_displayController->tryToShowErrorHintAboveFirstErrorRow();
}

void SelectedFilesVC::showFinishedState()
{
    m_state = State::Finished;
    m_underTitleLabel->setText(SelectedFilesLocalizable::dialogTitleAfterCompleteRemove());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_underTitleLabel, FinishedLabelAccessibilityId);
    if (m_removeFromNotificationInfo) {
        // Stored before the header and the list are refreshed, since both are built from this same
        // object.
        m_removeFromNotificationInfo->setIsSuccessfullyRemoved(true);
        updatePurposeTitleView();
    }
    m_displayController->displayGroups(mainGroupsPresentation());
    setFirstButton(
        SelectedFilesLocalizable::closeAfterCompleteRemove(), &SelectedFilesVC::hideAnimation, Qt::Key_Escape);
    m_firstButton->setEnabled(true);
    setSecondButtonVisibilityHidden(true);
    m_progressBar->hide();
    m_labelCleanedSize->hide();
    const uint64_t removed = m_pRemoverInfo->getTotalRemovedSize();
    m_resultStatus->setText(removed ? SelectedFilesLocalizable::cleaningResultTextForBytes(removed) : QString());
    // With zero bytes removed the label is hidden as well as empty, so no outcome of nothing is
    // announced.
    m_resultStatus->setVisible(removed != 0);
    // A review in a window of its own stays to show its outcome.
    if (isRemoveFromNotification())
        return;
    setViewVisibleAtTheLeft(m_showSuccessfulRemoveState);
    // While the close question is up its answer closes the review.
    if (closesWhenFinished() && !m_closeQuestionShown)
        hideAnimation();
}

bool SelectedFilesVC::closesWhenFinished() const
{
    // Holds only for a finished review inside the main window while the setting to show the
    // successful result is off; in any other state the review stays up.
    return m_state == State::Finished && isRemoveFromApp() && !NSUserDefaultsSettings::showSuccessfulRemoveWindow();
}

void SelectedFilesVC::escPressed()
{
    if (!isVisible())
        return;
    // While the remover works Escape asks it to stop; it closes the review only when nothing is
    // running.
    if (m_removerIsWorking)
        stopRemoving();
    else
        hideAnimation();
}

void SelectedFilesVC::keyPressed(uint16_t keyCode)
{
    if (keyCode != ReturnKeyCode || !isVisible())
        return;
    // The finished state turns the Return shortcuts off, so Return closes the review here. That
    // needs all three: nothing running, a last try that was not stopped, and nothing left to
    // remove.
    if (!m_removerIsWorking && !m_pRemoverInfo->isRemoveStopedLastTry() && m_pRemoverInfo->isFullyRemoved())
        hideAnimation();
}

void SelectedFilesVC::onShowSuccessfullRemoveStateCheckboxPressed()
{
    // The new setting is the opposite of the box's state at this moment: a box that is off stores
    // true. The box is not set here; onSettingsDidChanged sets it from the stored setting.
    const bool checked = m_showSuccessfulRemoveState->state() != Platform::Button::StateOn;
    NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(checked);
}

void SelectedFilesVC::onSettingsDidChanged()
{
    const bool on = NSUserDefaultsSettings::showSuccessfulRemoveWindow();
    // The box's own image shows its state, pressed or not.
    m_showSuccessfulRemoveState->setState(on ? Platform::Button::StateOn : Platform::Button::StateOff);
    const Platform::Image image
        = Platform::Image::named(on ? QStringLiteral("checkbox1") : QStringLiteral("checkbox0"));
    m_showSuccessfulRemoveState->setImage(image);
    m_showSuccessfulRemoveState->setAlternateImage(image);
}

void SelectedFilesVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SelectedFilesVC::layoutSubviews()
{
    const int w = width();
    const int h = height();
    m_view->setGeometry(rect());
    m_underTitleLabel->setGeometry(SideMargin, TitleTop, w - 2 * SideMargin, TitleHeight);
    m_purposeTitleContainer->setGeometry(SideMargin, HeaderTop, w - 2 * SideMargin, HeaderHeight);
    // Layout already runs while awakeFromNib is under way, before the header's controller has been
    // made.
    if (m_purposeTitleViewController)
        m_purposeTitleViewController->setGeometry(m_purposeTitleContainer->rect());
    // The list starts where the header ends, at 50 + 44 = 94. In a very low window its height is
    // held at zero, not negative.
    const int listTop = HeaderTop + HeaderHeight;
    const int listBottom = h - SelectedFilesView::BottomBarHeight - ListBottomSpacing;
    m_outlineView->setGeometry(SideMargin, listTop, w - 2 * SideMargin, std::max(0, listBottom - listTop));
    // The frame encloses the header and the list together, so it starts at the header's top and
    // ends at the list's bottom.
    m_view->setFramedRect(QRect(SideMargin, HeaderTop, w - 2 * SideMargin, std::max(0, listBottom - HeaderTop)));

    const int barTop = h - SelectedFilesView::BottomBarHeight;
    const int buttonY = barTop + (SelectedFilesView::BottomBarHeight - ButtonHeight) / 2;
    // The title's width plus 24, but at least 120: a hint of 80 gives 104 and so 120, a hint of
    // 110 gives 134.
    const int firstWidth = std::max(FirstButtonWidth, m_firstButton->sizeHint().width() + 24);
    m_firstButton->setGeometry(w - SideMargin - firstWidth, buttonY, firstWidth, ButtonHeight);
    const int secondWidth = std::max(SecondButtonWidth, m_secondButton->sizeHint().width() + 24);
    m_secondButton->setGeometry(m_firstButton->x() - ButtonSpacing - secondWidth, buttonY, secondWidth, ButtonHeight);
    // Where the room for the left side ends: at the first button when the second is hidden,
    // otherwise at the second.
    const int buttonsLeft = m_secondButtonHidden ? m_firstButton->x() : m_secondButton->x();

    // The check box takes the width of its title; the outcome stands after
    // it when both show, never under it.
    const int leftAreaWidth = std::max(0, buttonsLeft - 2 * SideMargin);
    // With buttonsLeft at 500 the left area is 460 wide; a box whose hint is 200 keeps its 200,
    // and a hint above 460 is cut to 460.
    const int checkboxWidth = std::min(leftAreaWidth, m_showSuccessfulRemoveState->sizeHint().width());
    m_showSuccessfulRemoveState->setGeometry(SideMargin, buttonY, checkboxWidth, ButtonHeight);
    // isHidden is asked, not isVisible, so the place is right even before the screen shows. For a
    // box 200 wide the outcome starts at 20 + 200 + 24 = 244; without the box it starts at 20.
    const int statusX = m_showSuccessfulRemoveState->isHidden() ? SideMargin : SideMargin + checkboxWidth + 24;
    // With no view at the left the two widths cancel out and the bar starts at 20; with one it
    // moves right by their difference.
    const int progressX = m_leftViewContainerMinWidth - BottomLeftWidthWithoutView + SideMargin;
    m_progressBar->setGeometry(progressX, barTop + (SelectedFilesView::BottomBarHeight - ProgressBarHeight) / 2,
        ProgressBarWidth, ProgressBarHeight);
    // For a bar starting at 20 the label begins at 20 + 300 + 14 = 334; with buttonsLeft at 500 it
    // is 500 - 334 - 12 = 154 wide, and it shrinks to zero when the buttons come too close.
    const int labelX = progressX + ProgressBarWidth + 14;
    m_labelCleanedSize->setGeometry(
        labelX, barTop, std::max(0, buttonsLeft - labelX - ButtonSpacing), SelectedFilesView::BottomBarHeight);
    m_resultStatus->setGeometry(
        statusX, barTop, std::max(0, buttonsLeft - statusX - SideMargin), SelectedFilesView::BottomBarHeight);
}
