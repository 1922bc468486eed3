/*
 * Shows one group in a header row and keeps the check box in step with the group's selection.
 * While a group is displayed, the cell's listener is set on it and reports changes of selection;
 * the same listener receives the shared column distance that places the question button. Clicks on
 * the check box go to the handler given to display(), and the question button opens a popover
 * owned by the cell. Before the cell goes to another group or is reused, it must take its listener
 * off the old one.
 */
#include "Views/Details/AppDependenceHeaderCellView.h"

#include "Core/ValueTracker.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupViewModelListener.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/Popover.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/PopoverWithMessage.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/AppDependenceHeaderCellViewCheckboxHandler.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Texts/AppDependenciesLocalizable.h"
#include "Views/Texts/AppModelLocalizable.h"

#include <QLabel>

namespace {

constexpr int ExpandX = 8;
constexpr int CheckboxX = 28;
constexpr int ControlSide = 16;
// The check box ends at 28 + 16 = 44, which leaves 8 pixels before the name. Without the box the
// name starts at 30, 6 pixels after the expand button's end at 24.
constexpr int NameAfterCheckboxX = 52;
constexpr int NameAfterExpandX = 30;
constexpr int InfoSpacing = 10;
constexpr int QuestionSide = 16;

} // namespace

// The cell's face towards its group and the tracker, which hold it weakly.
class AppDependenceHeaderCellView::Listener : public AppDependencyGroupViewModelListener, public ValueTrackerListener {
public:
    explicit Listener(AppDependenceHeaderCellView* cell)
        : m_cell(cell)
    {
    }
    void onGroupSelectionDidChange(const std::shared_ptr<AppDependencyGroup>& group) override
    {
        if (m_cell)
            m_cell->onGroupSelectionDidChange(group);
    }
    void onValueTracker(ValueTracker&, double value) override
    {
        if (m_cell)
            m_cell->onValueTrackerDidChangeValue(value);
    }

private:
    // Becomes null when the cell is destroyed, so a late notification does nothing.
    QPointer<AppDependenceHeaderCellView> m_cell;
};

AppDependenceHeaderCellView::AppDependenceHeaderCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
    , m_listener(std::make_shared<Listener>(this))
{
    const QColor text = NSColorExtra::commonTextColor().toQColor();
    m_expandButton = DependenciesCellParts::makeExpandButton(this);
    m_checkbox = DependenciesCellParts::makeCheckbox(this);
    m_nameLabel = DependenciesCellParts::makeLabel(this, FontName::openSansSemibold, 13, text);
    m_infoLabel = DependenciesCellParts::makeLabel(this, FontName::openSans, 12, QColor(0x8c, 0x91, 0x9e));
    m_questionButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("question_button"), QStringLiteral("question_button_click"));
    m_questionButton->setCheckable(false);
    m_questionButton->hide();
    connect(m_questionButton, &QAbstractButton::clicked, this, [this] { questionButtonPressed(); });
    connect(m_checkbox, &QAbstractButton::clicked, this, [this] {
        // Both pointers are tested: the plain one makes the call, and the guard tells whether its
        // object still lives.
        if (m_checkboxHandler && m_handlerGuard)
            m_checkboxHandler->checkboxPressedForFolderItem(m_checkbox);
    });
    AppDependenciesVC::openButtonTrailingToCellTracker()->registerListener(m_listener);
}

AppDependenceHeaderCellView::~AppDependenceHeaderCellView()
{
    dropPopover();
}

Platform::Popover* AppDependenceHeaderCellView::popover() const
{
    return m_popover;
}

void AppDependenceHeaderCellView::display(
    const std::shared_ptr<AppDependencyGroup>& group, AppDependenceHeaderCellViewCheckboxHandler* handler)
{
    m_checkboxHandler = handler;
    // A handler must also be a QObject. For one that is not, the cast gives null and clicks are
    // not passed on.
    m_handlerGuard = dynamic_cast<QObject*>(handler);
    // The listener is removed only if it is still this cell's. Another cell may have begun to show
    // the same group and set its own, which must stay. This comes before the new group is stored,
    // or the old one could no longer be reached.
    if (m_depGroup && m_depGroup->viewModelListener() == m_listener)
        m_depGroup->setViewModelListener(nullptr);
    m_depGroup = group;
    // Without a group the texts, the tool tip and the check box stay as they were, and only the
    // layout runs.
    if (group) {
        group->setViewModelListener(m_listener);
        m_nameLabel->setText(group->localizedName());
        setToolTip(AppModelLocalizable::localizedDependenciesGroupDescriptionForType(group->getType()));
        m_expandButton->setState(Platform::Button::StateOn);
        m_questionButton->hide();
        // The application's own executables need no count.
        m_infoLabel->setText(group->getType() == 0 ? QString()
                                                   : AppDependenciesLocalizable::groupItemsSummaryForFilesCount(
                                                       group->getCountOfFiles(), group->getCountOfFolders()));
        updateCheckbox();
    }
    layoutSubviews();
}

void AppDependenceHeaderCellView::showNameLabelNearExpandButton(bool nearExpandButton)
{
    // The flag is stored the other way round: true here puts the name at 30, false at 52.
    m_nameLabelLeadingToCheckbox = !nearExpandButton;
    layoutSubviews();
}

void AppDependenceHeaderCellView::updateCheckbox()
{
    // With no group the box is drawn for state 0, disabled and half transparent. It is shown in
    // the end in any case, so a caller that wants it hidden must hide it after this call.
    const int64_t state = m_depGroup ? m_depGroup->getRemoveState() : 0;
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*m_checkbox, int(state));
    // While a scan runs the groups keep their selection.
    const bool enabled = m_depGroup && m_depGroup->isCanChangeSelection();
    m_checkbox->setEnabled(enabled);
    m_checkbox->setAlphaValue(enabled ? 1.0 : 0.5);
    m_checkbox->show();
}

void AppDependenceHeaderCellView::onGroupSelectionDidChange(const std::shared_ptr<AppDependencyGroup>& group)
{
    // News of a group that the cell no longer displays is ignored.
    if (group && group == m_depGroup)
        updateCheckbox();
}

void AppDependenceHeaderCellView::questionButtonPressed()
{
    // One popover at a time: while the pointer is set, further presses do nothing. It clears
    // itself when the popover is destroyed.
    if (m_popover)
        return;
    // A row without a group explains the supported file types instead.
    const QString key = m_depGroup ? m_depGroup->getName() : SupportedFileTypesGroup::groupName();
    m_popover = PopoverWithMessage::CreateWithMessage(key);
    if (!m_popover)
        return;
    // Closing hides the button even if the pointer is still over the cell; the next mouse move
    // brings it back.
    connect(m_popover, &Platform::Popover::closed, this, [this] { onPopoverShownChanged(false); });
    m_popover->showRelativeToRect(m_questionButton->rect(), m_questionButton, Platform::Popover::Edge::Above);
}

void AppDependenceHeaderCellView::onPopoverShownChanged(bool shown)
{
    if (!shown)
        m_questionButton->hide();
}

void AppDependenceHeaderCellView::onValueTrackerDidChangeValue(double value)
{
    m_questionButtonTrailingToSuperView = value;
    layoutSubviews();
}

void AppDependenceHeaderCellView::mouseEntered(QEvent*)
{
    m_questionButton->setVisible(NSViewIsMouseOver::isMouseOverView(*this));
}

void AppDependenceHeaderCellView::mouseExited(QEvent*)
{
    // The button stays while its popover is shown, since the popover is anchored to it.
    // onPopoverShownChanged() hides it later.
    if (!m_popover || !m_popover->isShown())
        m_questionButton->hide();
}

void AppDependenceHeaderCellView::mouseMoveEvent(QMouseEvent* event)
{
    mouseEntered(nullptr);
    TableCellViewWithTracking::mouseMoveEvent(event);
}

void AppDependenceHeaderCellView::prepareForReuse()
{
    // The popover explains the old group, so it goes before the cell lets go of that group.
    dropPopover();
    if (m_depGroup && m_depGroup->viewModelListener() == m_listener)
        m_depGroup->setViewModelListener(nullptr);
    m_depGroup = nullptr;
    TableCellViewWithTracking::prepareForReuse();
}

void AppDependenceHeaderCellView::dropPopover()
{
    if (!m_popover)
        return;
    // Disconnected first, so that closing does not call back into the cell, which may be in its
    // destructor. Deletion is deferred, and the pointer is cleared at once so that the next press
    // can make a new popover.
    m_popover->disconnect(this);
    m_popover->performClose();
    m_popover->deleteLater();
    m_popover = nullptr;
}

void AppDependenceHeaderCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}

void AppDependenceHeaderCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    layoutSubviews();
}

void AppDependenceHeaderCellView::layoutSubviews()
{
    const int midY = height() / 2;
    m_expandButton->setGeometry(ExpandX, midY - ControlSide / 2, ControlSide, ControlSide);
    m_checkbox->setGeometry(CheckboxX, midY - ControlSide / 2, ControlSide, ControlSide);
    const int questionRight = width() - int(m_questionButtonTrailingToSuperView);
    m_questionButton->setGeometry(questionRight - QuestionSide, midY - QuestionSide / 2, QuestionSide, QuestionSide);

    const int nameX = m_nameLabelLeadingToCheckbox ? NameAfterCheckboxX : NameAfterExpandX;
    // The name takes its space first and the count gets the rest. With a width of 500 and a
    // distance of 80, questionRight is 420 and the name at 52 may take 420 - 16 - 10 - 52 = 342. A
    // name 150 wide puts the count at 212 with 182 left. Both widths stop at 0 in a narrow cell.
    const int available = std::max(0, questionRight - QuestionSide - InfoSpacing - nameX);
    const int nameWidth = std::min(m_nameLabel->sizeHint().width(), available);
    m_nameLabel->setGeometry(nameX, 0, nameWidth, height());
    const int infoX = nameX + nameWidth + InfoSpacing;
    m_infoLabel->setGeometry(infoX, 0, std::max(0, questionRight - QuestionSide - InfoSpacing - infoX), height());
}
