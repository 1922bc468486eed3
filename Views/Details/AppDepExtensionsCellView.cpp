/*
 * Fills a reusable row from an extension item and keeps it current. setExtensionItem moves the
 * listener from the old item to the new one and sets the controls; after that the item's
 * notifications refresh the check box, the size and the switch. Slow work goes to
 * EnableItemManager, CustomBashScript or a timed recheck of the size, and its callback compares
 * the item it began with to the one now shown. Positions come from layoutSubviews, which reports
 * to trackers shared through AppDepExtensionsVC; the size tracker calls back, and the reveal
 * button moves left to make room.
 */
#include "Views/Details/AppDepExtensionsCellView.h"

#include "Core/NSStringFileSize.h"
#include "Core/ValueTracker.h"
#include "Model/Extensions/EnableItemManager.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/GenericExtItemListener.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/Extensions/PreferencePanesExtItem.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Platform/UI/Widgets/Popover.h"
#include "Platform/UI/Widgets/Switch.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/PopoverWithMessage.h"
#include "Views/Controls/ShowButton.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Texts/ExtensionsLocalizable.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <QLabel>

#include <cmath>

namespace {

// Left edges and sides in logical pixels. The icon ends at 54 + 40 = 94, which leaves 12 before
// the texts at 106.
constexpr int ExpandX = 8;
constexpr int CheckboxX = 30;
constexpr int ControlSide = 16;
constexpr int IconX = 54;
constexpr int IconSide = 40;
constexpr int BadgeSide = 18;
constexpr int TextX = 106;
constexpr int OpenButtonSide = 16;
constexpr int TextSpacing = 12;
constexpr int ShowButtonSide = 22;

Platform::Color pathColor()
{
    return NSColorExtra::properColorWithRed(0.5490f, 0.5686f, 0.6196f, 1);
}

// The side is in logical pixels: at a ratio of 2 a side of 40 asks for 80 by 80 device pixels. A
// null icon gives a null pixmap, which leaves the label empty.
QPixmap pixmapOf(const QIcon& icon, int side, qreal ratio)
{
    return icon.isNull() ? QPixmap() : icon.pixmap(QSize(side, side), ratio);
}

} // namespace

// The cell's face towards its item and the size tracker, which hold it
// weakly; it reaches the cell while the cell exists.
class AppDepExtensionsCellView::Listener : public GenericExtItemListener, public ValueTrackerListener {
public:
    explicit Listener(AppDepExtensionsCellView* cell)
        : m_cell(cell)
    {
    }
    void onExtItemWasChanged(const std::shared_ptr<GenericExtItem>& item) override
    {
        if (m_cell)
            m_cell->onExtItemWasChanged(item);
    }
    void onExtItemChangedEnableState(const std::shared_ptr<GenericExtItem>& item) override
    {
        if (m_cell)
            m_cell->onExtItemChangedEnableState(item);
    }
    void onValueTracker(ValueTracker&, double value) override
    {
        if (m_cell)
            m_cell->onValueTrackerDidChangeValue(value);
    }

private:
    // Turns null by itself when the cell is destroyed, hence the test in each callback.
    QPointer<AppDepExtensionsCellView> m_cell;
};

// These subviews are made once and serve one item after another. The switch and the popover are
// made on demand, so code that uses them has to test for null.
AppDepExtensionsCellView::AppDepExtensionsCellView(QWidget* parent)
    : GenericExtensionsCellView(parent)
    , m_listener(std::make_shared<Listener>(this))
{
    const QColor text = NSColorExtra::commonTextColor().toQColor();
    m_expandButton = DependenciesCellParts::makeExpandButton(this);
    m_checkBoxButton = DependenciesCellParts::makeCheckbox(this);
    m_infoButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("question_button"), QStringLiteral("question_button_click"));
    m_infoButton->setCheckable(false);
    m_iconImageView = new QLabel(this);
    m_iconImageView->setAlignment(Qt::AlignCenter);
    m_iconLeftBottomBadge = new QLabel(this);
    m_iconLeftBottomBadge->setAlignment(Qt::AlignCenter);
    m_nameLabel = DependenciesCellParts::makeLabel(this, FontName::openSansSemibold, 13, text);
    m_pathTickerView = new UMTickerScrollView(this);
    if (QLabel* path = m_pathTickerView->textLabel()) {
        path->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        path->setStyleSheet(QStringLiteral("color: %1").arg(pathColor().toQColor().name()));
    }
    m_pathTickerView->setLineBreakMode(Platform::LineBreakMode::TruncatingMiddle);
    m_sizeLabel = DependenciesCellParts::makeLabel(this, FontName::openSans, 12, text);
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeCalculationProgressIndicator = new SpinningProgressIndicator(this, 14);
    m_sizeCalculationProgressIndicator->hide();
    m_progressIndicator = new SpinningProgressIndicator(this, 16);
    m_progressIndicator->hide();
    m_openButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click"));
    m_openButton->setCheckable(false);
    m_openButton->hide();
    m_showButton = new ShowButton(this);
    m_showButton->setFocusPolicy(Qt::NoFocus);
    m_showButton->setFlat(true);
    m_showIconImageView = new QLabel(this);
    // The picture lies over m_showButton, so it must let the mouse through for the button to be
    // clicked.
    m_showIconImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_showIconImageView->setAlignment(Qt::AlignCenter);
    m_newestItemBadge = new NewItemBadgeButton(this);
    m_newestItemBadge->setFocusPolicy(Qt::NoFocus);
    m_newestItemBadge->hide();

    connect(m_expandButton, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click, so setActionsTarget may come after construction; until then a
        // click does nothing.
        if (m_expandAction)
            m_expandAction(m_expandButton);
    });
    connect(m_checkBoxButton, &QAbstractButton::clicked, this, [this] {
        if (m_checkAction)
            m_checkAction(m_checkBoxButton);
    });
    connect(m_openButton, &QAbstractButton::clicked, this, [this] { openButtonPresed(); });
    connect(m_infoButton, &QAbstractButton::clicked, this, [this] { infoButtonPressed(); });
    connect(m_newestItemBadge, &QAbstractButton::clicked, this, [this] { newestBadgeClick(); });
    connect(m_showButton, &QAbstractButton::clicked, this, [this] {
        // showsSystemPreferencesButton shows the button for login items and preference panes only,
        // so what isn't a login item here is a pane, or an item that has gone, for which
        // openPreferencePane returns at once.
        const auto loginItem = std::dynamic_pointer_cast<LoginItemExtItem>(extItem());
        if (loginItem)
            openAccountsPrefPane();
        else
            openPreferencePane();
    });
    // Comes last because it sets texts on the badge and the reveal button, which must exist by
    // then.
    awakeFromNib();
}

AppDepExtensionsCellView::~AppDepExtensionsCellView()
{
    // The item is held weakly. If it has already gone there is no list left to leave.
    if (const auto item = extItem())
        item->listeners().remove(m_listener);
    // CreateWithMessage is given no parent, so the cell disposes of the popover itself.
    if (m_infoButtonPopover)
        m_infoButtonPopover->deleteLater();
}

void AppDepExtensionsCellView::awakeFromNib()
{
    // The constructor has already run this once; a further call must not register the listener
    // with the tracker again.
    if (m_isInited)
        return;
    m_isInited = true;
    m_newestItemBadge->setTitle(ExtensionsLocalizable::newItemBadgeTitle());
    m_openButton->setToolTip(GeneralStringsLocalizable::revealInFinderButtonToolTip());
    AppDepExtensionsVC::sizeLabelMaxWidthTracker()->registerListener(m_listener);
}

// Whatever the two functions capture has to live as long as the cell can be clicked or until they
// are replaced.
void AppDepExtensionsCellView::setActionsTarget(
    QObject*, std::function<void(QWidget*)> expand, std::function<void(QWidget*)> check)
{
    m_expandAction = std::move(expand);
    m_checkAction = std::move(check);
}

void AppDepExtensionsCellView::setExtensionItem(
    const std::shared_ptr<GenericExtItem>& item, Platform::OutlineView* outline)
{
    // Has to happen before m_extItem is overwritten, since extItem() is the cell's only way back
    // to the previous item.
    if (const auto previous = extItem())
        previous->listeners().remove(m_listener);
    m_outlineView = outline;
    m_extItem = item;
    if (!item)
        return;
    item->listeners().add(m_listener);
    m_nameLabel->setText(item->displayName());
    m_nameLabel->setToolTip(item->displayName());
    updateExpandButtonState();
    // The check box and the information button share one place in the layout, so exactly one of
    // them is shown.
    const bool information = item->shouldShowInformationButton();
    m_checkBoxButton->setHidden(information);
    m_checkBoxButton->setEnabled(!information);
    m_infoButton->setVisible(information);
    m_infoButton->setEnabled(information);
    updateCheckbox();
    const qreal ratio = devicePixelRatioF();
    m_iconImageView->setPixmap(pixmapOf(item->buildIcon(), IconSide, ratio));
    const QIcon badge = item->buildLeftBottomIconBadge();
    m_iconLeftBottomBadge->setPixmap(pixmapOf(badge, BadgeSide, ratio));
    m_iconLeftBottomBadge->setVisible(!badge.isNull());
    // Also sets the badge's offsets, so it has to run before the layouts below read them.
    setupEnableButton();
    // A new item starts without the reveal button; the next enter or move of the pointer brings it
    // back.
    m_openButton->hide();
    const QString path = item->displayPath();
    // Only a null path counts as broken; an empty one is shown as it is.
    m_pathTickerView->setStringValue(path.isNull() ? ExtensionsLocalizable::brokenItem() : path);
    updateSizeLabel();
    setNewestBadgeShown(item->isNewest());
    layoutSubviews();
}

// ---- State -------------------------------------------------------------------------

void AppDepExtensionsCellView::updateCheckbox()
{
    const auto item = extItem();
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(
        *m_checkBoxButton, item && item->isSelected() ? 1 : 0);
}

void AppDepExtensionsCellView::onExtItemWasChanged(const std::shared_ptr<GenericExtItem>& item)
{
    // Compared by identity: a notification for an item other than the one shown must not change
    // this cell.
    if (item != extItem())
        return;
    updateCheckbox();
    updateSizeLabel();
    layoutSubviews();
}

void AppDepExtensionsCellView::onExtItemChangedEnableState(const std::shared_ptr<GenericExtItem>& item)
{
    if (item != extItem())
        return;
    setupEnableButton();
    // The switch may have come or gone and the badge's offsets with it, so the row is laid out
    // anew.
    layoutSubviews();
}

void AppDepExtensionsCellView::updateState()
{
    updateExpandButtonState();
}

void AppDepExtensionsCellView::updateExpandButtonState()
{
    const auto item = extItem();
    // An item without related files, or no item at all, hides the arrow.
    const bool expandable = item && item->hasDependencies();
    m_expandButton->setVisible(expandable);
    m_expandButton->setEnabled(expandable);
    if (!m_outlineView || !item)
        return;
    // The outline decides whether the row is open. The button only mirrors it, so updateState has
    // to be called after a row opens or closes by other means.
    m_expandButton->setState(m_outlineView->isItemExpanded(Platform::OutlineItem::of(item))
            ? Platform::Button::StateOn
            : Platform::Button::StateOff);
}

// Sandboxed login items are left out, as enabledButtonPressed switches those through
// EnableItemManager. Without an item both casts give null and the answer is false.
bool AppDepExtensionsCellView::showsSystemPreferencesButton() const
{
    const auto item = extItem();
    const auto loginItem = std::dynamic_pointer_cast<LoginItemExtItem>(item);
    return (loginItem && !loginItem->isSandboxedLoginItem())
        || std::dynamic_pointer_cast<PreferencePanesExtItem>(item) != nullptr;
}

// Sets the switch, the System Preferences button and the badge's offsets from the item. The
// offsets are written up to three times and the last one holds: 11 from the right and 35 from the
// bottom by default, 51 and 40 beside a switch, 51 and 36 beside the System Preferences button.
// Callers lay out afterwards.
void AppDepExtensionsCellView::setupEnableButton()
{
    const auto item = extItem();
    setNewestBadgePositionWithDelta(0, -2);
    const bool switchable = item && item->canBeDisabled();
    if (switchable && !m_enableButton) {
        m_enableButton = new Platform::Switch(this);
        // A new child is stacked above its siblings; this puts it back below the spinner made in
        // the constructor.
        m_enableButton->stackUnder(m_progressIndicator);
        connect(m_enableButton, &QAbstractButton::clicked, this, [this] { enabledButtonPressed(m_enableButton); });
    }
    if (m_enableButton) {
        // setChecked doesn't emit clicked, so taking the state over from the item starts no
        // switching.
        m_enableButton->setChecked(item && item->isEnabled());
        m_enableButton->setVisible(switchable);
        m_enableButton->setEnabled(switchable);
    }
    // A refresh ends the spinner of a running operation too; the completion may then stop it a
    // second time.
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
    if (switchable) {
        setNewestBadgePositionWithDelta(-40, 3);
        // The tooltip names what a click will do, not the present state.
        m_enableButton->setToolTip(item->isEnabled() ? ExtensionsLocalizable::disableElementSwitcherToolTip()
                                                     : ExtensionsLocalizable::enableElementSwitcherToolTip());
    }
    const bool showButton = showsSystemPreferencesButton();
    m_showButton->setVisible(showButton);
    m_showButton->setEnabled(showButton);
    m_showIconImageView->setVisible(showButton);
    if (showButton) {
        // The picture is a label of its own, so startProgressIndicator can hide it while the
        // button keeps its place.
        m_showButton->setTitle(QString());
        m_showButton->setToolTip(ExtensionsLocalizable::extensionCellShowButtonTooltipForItemInSystemPreferences());
        m_showIconImageView->setPixmap(Platform::Image::named(QStringLiteral("ext-show-system-prefs"))
                                           .pixmap(QSizeF(ControlSide, ControlSide), devicePixelRatioF()));
        setNewestBadgePositionWithDelta(-40, -1);
    }
}

// Both offsets are measured from the right and bottom edges, so a negative dx moves the badge left
// and a positive dy moves it up: (-40, 3) gives 51 and 40. Nothing moves until the next
// layoutSubviews.
void AppDepExtensionsCellView::setNewestBadgePositionWithDelta(int dx, int dy)
{
    m_newestItemBadgeTrailing = 11 - dx;
    m_newestItemBadgePosY = 37 + dy;
}

void AppDepExtensionsCellView::setNewestBadgeShown(bool shown)
{
    m_newestItemBadge->setVisible(shown);
    layoutSubviews();
}

void AppDepExtensionsCellView::updateSizeLabel()
{
    // Each call takes a new number, which makes rechecks still waiting stale. However often the
    // item changes, only the newest chain of rechecks goes on.
    const int64_t index = ++m_updateSizeLabelIndex;
    const auto item = extItem();
    if (item && !item->totalSizeCalculated()) {
        m_sizeLabel->hide();
        // Each recheck passes here again while the size is still being measured; the spinner is
        // started only the first time.
        if (m_sizeCalculationProgressIndicator->isHidden()) {
            m_sizeCalculationProgressIndicator->show();
            m_sizeCalculationProgressIndicator->startAnimation();
        }
        const QPointer<AppDepExtensionsCellView> self(this);
        // Held weakly so that a waiting recheck doesn't keep the item alive.
        const std::weak_ptr<GenericExtItem> shown = item;
        Platform::DispatchQueue::main()->after(SizeRecheckDelay, [self, shown, index] {
            // If the item has gone meanwhile, both sides are null and equal: updateSizeLabel then
            // runs once more, finds no item and takes the spinner away.
            if (self && self->m_updateSizeLabelIndex == index && self->extItem() == shown.lock())
                self->updateSizeLabel();
        });
        return;
    }
    if (!m_sizeCalculationProgressIndicator->isHidden()) {
        m_sizeCalculationProgressIndicator->stopAnimation();
        m_sizeCalculationProgressIndicator->hide();
    }
    const uint64_t size = item ? item->totalSize() : 0;
    // A size of 0 hides the label, and layoutSubviews then counts its width as 0.
    m_sizeLabel->setVisible(size >= 1);
    m_sizeLabel->setText(size >= 1 ? NSStringFileSize::convertToStringFromFileSize(size) : QString());
    // The label's width follows its text, so the layout comes after setText.
    layoutSubviews();
}

// ---- Actions -----------------------------------------------------------------------

void AppDepExtensionsCellView::startProgressIndicator()
{
    // The picture gives way to the spinner only where the System Preferences button is shown;
    // elsewhere it is hidden already.
    if (!m_showButton->isHidden())
        m_showIconImageView->hide();
    m_progressIndicator->show();
    m_progressIndicator->startAnimation();
}

void AppDepExtensionsCellView::stopProgressIndicator()
{
    // The same test as at the start, so the picture doesn't appear for an item without that
    // button.
    if (!m_showButton->isHidden())
        m_showIconImageView->show();
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
}

void AppDepExtensionsCellView::enabledButtonPressed(QWidget* sender)
{
    const auto item = extItem();
    if (!item)
        return;
    // Without a sender the cell's own switch is used, which is null too if the item can't be
    // switched.
    const QPointer<QWidget> button(sender ? sender : m_enableButton.data());
    // Blocks a second click until the completion enables the button again.
    if (button)
        button->setEnabled(false);
    startProgressIndicator();
    const QPointer<AppDepExtensionsCellView> self(this);
    const std::weak_ptr<GenericExtItem> shown = item;
    // The result isn't used, as setupEnableButton sets the switch from the item. Button and cell
    // are tested apart, since prepareForReuse can delete the switch while the cell lives on. The
    // spinner is stopped only for the same item, because another item may have started its own.
    const auto completion = [self, button, shown](bool) {
        if (button)
            button->setEnabled(true);
        if (self && self->extItem() == shown.lock())
            self->stopProgressIndicator();
    };
    auto& manager = EnableItemManager::sharedManager();
    if (const auto loginItem = std::dynamic_pointer_cast<LoginItemExtItem>(item);
        loginItem && loginItem->isSandboxedLoginItem()) {
        // The item's state gives the direction, not the switch's: a click may have flipped the
        // switch already, and a call without a sender hasn't touched it.
        if (item->isEnabled())
            manager.disableSandboxedLoginItem(loginItem, completion);
        else
            manager.enableSandboxedLoginItem(loginItem, completion);
    } else if (const auto agent = std::dynamic_pointer_cast<LaunchAgentExtItem>(item)) {
        if (item->isEnabled())
            manager.disableLaunchAgentItem(agent, completion);
        else
            manager.enableLaunchAgentItem(agent, completion);
    } else {
        // There is nothing to switch for other kinds of item, so completing at once takes back the
        // spinner and the disabled button.
        completion(false);
    }
}

void AppDepExtensionsCellView::openButtonPresed()
{
    const auto item = extItem();
    const QString path = item ? item->pathToRevealInFinder() : QString();
    // The path is null without an item too, so one test covers both cases.
    if (!path.isNull())
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(path) });
}

void AppDepExtensionsCellView::infoButtonPressed()
{
    const auto item = extItem();
    if (!item)
        return;
    // Made at the first click and kept for later ones. The message depends on the kind of item,
    // which is why prepareForReuse has to drop it.
    if (!m_infoButtonPopover) {
        // Only browser items live inside an application besides login items.
        const bool loginItem = std::dynamic_pointer_cast<LoginItemExtItem>(item) != nullptr;
        m_infoButtonPopover = PopoverWithMessage::CreateWithMessage(loginItem
                ? PopoverWithMessage::loginItemIsPartOfApplicationMessageKey()
                : PopoverWithMessage::extensionIsPartOfApplicationMessageKey());
    }
    if (m_infoButtonPopover)
        m_infoButtonPopover->showRelativeToRect(m_infoButton->rect(), m_infoButton, Platform::Popover::Edge::Above);
}

void AppDepExtensionsCellView::newestBadgeClick()
{
    // Selecting a row comes here as well, badge or not; a hidden badge means there is no mark to
    // take off the item.
    if (m_newestItemBadge->isHidden())
        return;
    setNewestBadgeShown(false);
    if (const auto item = extItem())
        item->setIsNewest(false);
}

void AppDepExtensionsCellView::wasSelected()
{
    newestBadgeClick();
}

void AppDepExtensionsCellView::openAccountsPrefPane()
{
    startProgressIndicator();
    // Stays off until the completion, so the script isn't started twice for the same item.
    m_showButton->setEnabled(false);
    const QPointer<AppDepExtensionsCellView> self(this);
    const std::weak_ptr<GenericExtItem> shown = extItem();
    CustomBashScript::openLoginItemsInSystemPreferencesWithCompletion([self, shown] {
        // When another item has taken the cell, setupEnableButton has already set the spinner and
        // the button for it, and this late answer must not disturb them.
        if (!self || self->extItem() != shown.lock())
            return;
        self->stopProgressIndicator();
        self->m_showButton->setEnabled(true);
    });
}

void AppDepExtensionsCellView::openPreferencePane()
{
    const auto item = extItem();
    // Tested before the spinner starts, since the pane is found by the item's bundle ID and
    // without one no completion would come to stop it.
    if (!item)
        return;
    startProgressIndicator();
    m_showButton->setEnabled(false);
    const QPointer<AppDepExtensionsCellView> self(this);
    const std::weak_ptr<GenericExtItem> shown = item;
    CustomBashScript::openPrefPaneInSystemPreferencesById(item->bundleID(), window(), [self, shown] {
        // The same rule as in openAccountsPrefPane: an answer for an earlier item is dropped.
        if (!self || self->extItem() != shown.lock())
            return;
        self->stopProgressIndicator();
        self->m_showButton->setEnabled(true);
    });
}

// ---- Hover, reuse and layout -------------------------------------------------------

void AppDepExtensionsCellView::mouseEntered(QEvent*)
{
    // The event isn't read, as mouseMoveEvent passes null; the pointer's actual place is asked for
    // instead.
    m_openButton->setVisible(extItem() && NSViewIsMouseOver::isMouseOverView(*this));
}

void AppDepExtensionsCellView::mouseExited(QEvent*)
{
    m_openButton->hide();
}

void AppDepExtensionsCellView::mouseMoveEvent(QMouseEvent* event)
{
    // setExtensionItem hides the reveal button, and a pointer already inside the cell brings no
    // new enter event, so a move has to show it.
    mouseEntered(nullptr);
    GenericExtensionsCellView::mouseMoveEvent(event);
}

void AppDepExtensionsCellView::prepareForReuse()
{
    GenericExtensionsCellView::prepareForReuse();
    m_pathTickerView->prepareForReuse();
    // Closed before it is deleted, so it doesn't stay on screen with a message for the previous
    // item.
    if (m_infoButtonPopover) {
        m_infoButtonPopover->performClose();
        m_infoButtonPopover->deleteLater();
        m_infoButtonPopover = nullptr;
    }
    // A reused cell makes a switch only for an item that can be switched.
    if (m_enableButton) {
        m_enableButton->deleteLater();
        // The deletion waits for the event loop; until then the old switch would still be seen.
        m_enableButton->hide();
        // Cleared by hand, since the QPointer turns null only at the deletion itself and
        // setupEnableButton would until then take up the old switch.
        m_enableButton = nullptr;
    }
}

// Keeps the reveal button clear of the widest size reported: 10 + value + 16 from the right edge.
// From the starting 80, a width of 54 changes nothing and 60 gives 86. The distance only grows. An
// equal sum returns at once, which also ends the round trip when layoutSubviews reports a width
// and the tracker calls back.
void AppDepExtensionsCellView::onValueTrackerDidChangeValue(double value)
{
    const double sum = OpenButtonTrailingToSizeLabel + value + SizeLabelTrailingToSuperView;
    if (sum <= m_openButtonTrailingToSuperView)
        return;
    m_openButtonTrailingToSuperView = sum;
    layoutSubviews();
}

void AppDepExtensionsCellView::resizeEvent(QResizeEvent* event)
{
    GenericExtensionsCellView::resizeEvent(event);
    layoutSubviews();
}

// Places the children from the cell's size and from which controls are hidden, so callers change
// texts and visibility first. The corner controls and the badge come before the name, which reads
// their geometry.
void AppDepExtensionsCellView::layoutSubviews()
{
    const int width = this->width();
    const int height = this->height();
    const int midY = height / 2;
    m_expandButton->setGeometry(ExpandX, midY - ControlSide / 2, ControlSide, ControlSide);
    m_checkBoxButton->setGeometry(CheckboxX, midY - ControlSide / 2, ControlSide, ControlSide);
    m_infoButton->setGeometry(CheckboxX, midY - ControlSide / 2, ControlSide, ControlSide);
    m_iconImageView->setGeometry(IconX, midY - IconSide / 2, IconSide, IconSide);
    // At a height of 66 the icon spans 13 to 53 and the badge 39 to 57, so the badge hangs out by
    // 4 at the left and the bottom.
    m_iconLeftBottomBadge->setGeometry(IconX - 4, midY + IconSide / 2 - BadgeSide + 4, BadgeSide, BadgeSide);

    // The switch in the top right corner, the operation's spinner left of
    // it; without a switch the spinner takes that corner.
    const int spinner = m_progressIndicator->sizeHint().width();
    // isHidden() tells of an explicit hide only, so the layout is right even before the cell is on
    // screen, when isVisible() would still be false.
    if (m_enableButton && !m_enableButton->isHidden()) {
        const int x = width - Platform::Switch::Width - SwitchMargin;
        m_enableButton->setGeometry(x, SwitchMargin, Platform::Switch::Width, Platform::Switch::Height);
        const double switchMidY = SwitchMargin + Platform::Switch::Height / 2.0;
        m_progressIndicator->setGeometry(
            x - spinner - 10, int(std::ceil(switchMidY - spinner / 2.0)), spinner, spinner);
    } else {
        m_progressIndicator->setGeometry(width - spinner - 13, 14, spinner, spinner);
    }
    const int showX = width - ShowButtonSide - SwitchMargin + 2;
    m_showButton->setGeometry(showX, SwitchMargin - 3, ShowButtonSide, ShowButtonSide);
    // 22 less 3 on each side is 16, the ControlSide for which the pixmap was asked.
    m_showIconImageView->setGeometry(m_showButton->geometry().adjusted(3, 3, -3, -3));

    // The size in the lower half, the reveal button in the column left of
    // the widest size of all the cells.
    const int sizeWidth = m_sizeLabel->isHidden() ? 0 : m_sizeLabel->sizeHint().width();
    const int sizeRight = width - int(SizeLabelTrailingToSuperView);
    // At a height of 66 this is 44, also the middle of the path's line (36 + 16 / 2), so path,
    // reveal button and size stand in one row.
    const int lowerMidY = height - 22;
    m_sizeLabel->setGeometry(sizeRight - sizeWidth, lowerMidY - 10, sizeWidth, 20);
    const int sizeSpinner = m_sizeCalculationProgressIndicator->sizeHint().width();
    m_sizeCalculationProgressIndicator->setGeometry(
        sizeRight - sizeSpinner, lowerMidY - sizeSpinner / 2, sizeSpinner, sizeSpinner);
    // With a distance of 80 in a cell 400 wide the button spans 304 to 320.
    const int openRight = width - int(m_openButtonTrailingToSuperView);
    m_openButton->setGeometry(
        openRight - OpenButtonSide, lowerMidY - OpenButtonSide / 2, OpenButtonSide, OpenButtonSide);

    // The "New" badge beside the controls of the top right corner.
    const QSize badge = m_newestItemBadge->sizeHint();
    const int badgeRight = width - m_newestItemBadgeTrailing;
    // Turned from a height above the bottom into Qt's downward y: 66 - 35 = 31.
    const int badgeMidY = height - m_newestItemBadgePosY;
    m_newestItemBadge->setGeometry(
        badgeRight - badge.width(), badgeMidY - badge.height() / 2, badge.width(), badge.height());

    // Begins at the limit the path has too; each control shown in the top right corner can only
    // pull it further left.
    int nameRight = openRight - OpenButtonSide - TextSpacing;
    if (!m_newestItemBadge->isHidden())
        nameRight = std::min(nameRight, m_newestItemBadge->geometry().left() - TextSpacing);
    // The limit is the spinner's place left of the switch, whether it spins or not, so the name
    // keeps its width when an operation starts.
    if (m_enableButton && !m_enableButton->isHidden())
        nameRight = std::min(nameRight, m_progressIndicator->geometry().left() - TextSpacing);
    if (!m_showButton->isHidden())
        nameRight = std::min(nameRight, m_showButton->geometry().left() - TextSpacing);
    // A narrow cell can leave less than nothing: at a width of 200 the limit is 92, so 92 - 106 is
    // cut to 0.
    m_nameLabel->setGeometry(TextX, 12, std::max(0, nameRight - TextX), 20);
    // Room for the reveal button is kept even while it is hidden, so the path doesn't change width
    // as the pointer comes and goes.
    const int pathRight = openRight - OpenButtonSide - TextSpacing;
    m_pathTickerView->setGeometry(TextX, 36, std::max(0, pathRight - TextX), 16);

    // Reported last, because the tracker may call back and lay this cell out again, and by now the
    // children are in place.
    AppDepExtensionsVC::sizeLabelMaxWidthTracker()->updateValue(sizeWidth);
    AppDepExtensionsVC::openButtonTrailingToCellTracker()->updateValue(width - openRight);
}
