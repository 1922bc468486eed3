/*
 * Shows one extension group as a row and keeps it current. setGroup points the cell at a group and
 * starts listening; a change in that group queues updateContent, which reads the group afresh,
 * fills labels, spinner and badges, and ends in layoutSubviews, where positions are worked out by
 * hand. That layout reports the width of its size text to a tracker shared by the cells, and the
 * widths coming back from it can push the badge column further left. The info button and its
 * popover run beside this, tied together by m_popoverIsShown. The group is held weakly, so it is
 * locked before use and may be gone.
 */
#include "Views/Details/AppListExtensionsCellView.h"

#include "Core/NSStringFileSize.h"
#include "Core/ConstStrings.h"
#include "Core/ValueTracker.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtGroupListener.h"
#include "Network/PromoManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/Popover.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/PopoverWithMessage.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Details/TrackedValueListener.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int IconSide = 32;
constexpr int LeadingMargin = 16;
// Name and detail both start at 16 + 32 + 10 = 58 from the left edge.
constexpr int TextX = LeadingMargin + IconSide + 10;
constexpr int BadgeHeight = 18;
constexpr int BadgeGap = 4;
constexpr int SpinnerSide = 16;
constexpr int InfoButtonSide = 14;

QColor detailColor()
{
    return NSColorExtra::properColorWithRed(0.5569f, 0.5647f, 0.5882f, 1).toQColor();
}

QLabel* makeBadgeImage(QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setScaledContents(true);
    image->hide();
    return image;
}

QLabel* makeBadgeLabel(QWidget* parent)
{
    QLabel* label = DependenciesCellParts::makeLabel(parent, FontName::helveticaNeueMedium, 10, Qt::white);
    label->setAlignment(Qt::AlignCenter);
    // The label lies over the badge image, so without this a click on the digits would miss the
    // image that eventFilter watches.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

} // namespace

// Refreshes the cell on a later turn of the main queue: a group may tell
// its listeners while it is still being changed.
class AppListExtensionsCellView::GroupListener : public GenericExtGroupListener {
public:
    explicit GroupListener(AppListExtensionsCellView* cell)
        : m_cell(cell)
    {
    }

    void onGroupDidChange(GenericExtGroup& group) override { refreshLaterFor(group); }
    void onGroupMemberEnableStateChanged(GenericExtGroup& group) override { refreshLaterFor(group); }

private:
    void refreshLaterFor(const GenericExtGroup& group)
    {
        // Drops news of a group the cell has stopped showing, and calls that arrive after the cell
        // is gone.
        if (!m_cell || m_cell->group().get() != &group)
            return;
        // The block captures a copy of the QPointer, not this, because cell and listener may both
        // be destroyed before it runs. It reads whichever group the cell shows by then, so a
        // switch in between does no harm.
        Platform::DispatchQueue::main()->async([cell = m_cell] {
            if (cell)
                cell->updateContent();
        });
    }

    QPointer<AppListExtensionsCellView> m_cell;
};

AppListExtensionsCellView::AppListExtensionsCellView(QWidget* parent)
    : GenericExtensionsCellView(parent)
    , m_groupListener(std::make_shared<GroupListener>(this))
{
    m_iconImageView = new QLabel(this);
    m_iconImageView->setScaledContents(true);
    m_nameLabel = DependenciesCellParts::makeLabel(
        this, FontName::helveticaNeueMedium, 13, NSColorExtra::commonTextColor().toQColor());
    m_detailLabel = DependenciesCellParts::makeLabel(this, FontName::helveticaNeue, 11, detailColor());
    m_totalSizeLabel = DependenciesCellParts::makeLabel(this, FontName::helveticaNeue, 12, detailColor());
    m_totalSizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progressIndicator = new SpinningProgressIndicator(this, SpinnerSide);
    m_progressIndicator->hide();
    m_progressIndicator->setToolTip(ExtensionsLocalizable::searchingProgressIndicatorToolTip());
    m_newestItemsCounterBgImageView = makeBadgeImage(this);
    // Each label is created after its image because Qt stacks later siblings on top; the other way
    // round the badge would cover its count.
    m_newestItemsCounterLabel = makeBadgeLabel(this);
    // A QLabel has no clicked signal, so presses on the new-items badge are caught by eventFilter.
    m_newestItemsCounterBgImageView->installEventFilter(this);
    m_selectedCounterBgImageView = makeBadgeImage(this);
    m_selectedCounterLabel = makeBadgeLabel(this);
    // Replaces the starting value of the field: 16 + 8 = 24, the badge distance for a size text of
    // no width. onValueTrackerDidChangeValue widens it from there.
    m_badgeTrailingToCell = m_sizeLabelTrailingToCell + m_badgeTrailingToSizeLabel;
    m_infoButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("question_button"), QStringLiteral("question_button_click"));
    m_infoButton->setCheckable(false);
    m_infoButton->hide();
    connect(m_infoButton, &QAbstractButton::clicked, this, [this] { infoButtonPressed(); });

    m_widthListener = TrackedValueListener::forWidget(
        this, [](AppListExtensionsCellView& cell, double width) { cell.onValueTrackerDidChangeValue(width); });
    sizeLabelMaxWidthTracker()->registerListener(m_widthListener);
}

// The popover is closed through hidePopover because that cuts its connection first; its closed
// handler would otherwise run on a cell that is being destroyed.
AppListExtensionsCellView::~AppListExtensionsCellView()
{
    if (const auto shown = m_group.lock())
        shown->listeners().remove(m_groupListener);
    hidePopover();
}

const std::shared_ptr<ValueTracker>& AppListExtensionsCellView::sizeLabelMaxWidthTracker()
{
    // Created on the first call and then shared by all cells, which is what lets the rows agree on
    // one badge column.
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createMaxValueTracker();
    return tracker;
}

void AppListExtensionsCellView::setGroup(const std::shared_ptr<GenericExtGroup>& group)
{
    // The old group must lose the listener before m_group is overwritten, since afterwards the
    // cell has no way to reach it. Setting the same group again removes and adds the listener
    // once.
    if (const auto previous = m_group.lock())
        previous->listeners().remove(m_groupListener);
    m_group = group;
    if (group)
        group->listeners().add(m_groupListener);
    updateContent();
    hideInfoButton();
}

void AppListExtensionsCellView::infoButtonPressed()
{
    // Set before showing, so that hideInfoButton leaves the button alone while it anchors the
    // popover. showPopover takes the flag back if there is nothing to show.
    m_popoverIsShown = true;
    showPopover();
}

void AppListExtensionsCellView::showPopover()
{
    const auto group = m_group.lock();
    // The popover is built on the first press and reused for later ones. Its text is fixed at
    // creation from the group's type, so a cell that moves to another group needs hidePopover
    // first, as prepareForReuse does.
    if (!m_popover && group) {
        m_popover = PopoverWithMessage::CreateWithMessage(
            AppModelLocalizable::extensionsGroupDescriptionForType(group->type(), PromoManager::getAppShortName()));
        if (m_popover) {
            // The flag must fall before hideInfoButton is called, which does nothing while it is
            // set. The button then stays away until the next enter or move event over the row.
            connect(m_popover, &Platform::Popover::closed, this, [this] {
                m_popoverIsShown = false;
                hideInfoButton();
            });
        }
    }
    if (m_popover)
        m_popover->showRelativeToRect(m_infoButton->rect(), m_infoButton, Platform::Popover::Edge::Right);
    else
        m_popoverIsShown = false;
}

void AppListExtensionsCellView::hidePopover()
{
    if (m_popover) {
        // Disconnecting first keeps the closed handler from running during performClose. Deletion
        // waits for the event loop, so this may be called while the popover is still busy with an
        // event of its own.
        m_popover->disconnect(this);
        m_popover->performClose();
        m_popover->deleteLater();
        m_popover = nullptr;
    }
    m_popoverIsShown = false;
}

void AppListExtensionsCellView::hideInfoButton()
{
    if (!m_popoverIsShown)
        m_infoButton->hide();
}

// Clears the badge at once instead of waiting for the group's notification, which refreshes the
// cell on a later turn. The name's limit now depends on the selection badge alone, and the new
// layout gives the freed space back to the text.
void AppListExtensionsCellView::newImageClick()
{
    m_newestItemsCounterBgImageView->hide();
    m_newestItemsCounterLabel->hide();
    m_newestBadgeImage.clear();
    // isHidden tells whether the label itself was hidden; isVisible would also be false while the
    // cell or its window is not on screen.
    m_groupNameTrailingToBadge = !m_selectedCounterLabel->isHidden();
    if (const auto group = m_group.lock())
        group->markAsSeen();
    layoutSubviews();
}

bool AppListExtensionsCellView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_newestItemsCounterBgImageView && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        newImageClick();
        // Returning true consumes the press, so the image and the row beneath it don't handle it
        // as well.
        return true;
    }
    return GenericExtensionsCellView::eventFilter(watched, event);
}

void AppListExtensionsCellView::mouseEntered(QEvent*)
{
    // Asks for the real pointer position rather than reading the event, which is why
    // mouseMoveEvent can pass null here.
    if (NSViewIsMouseOver::isMouseOverView(*this))
        m_infoButton->show();
    else
        hideInfoButton();
}

void AppListExtensionsCellView::mouseExited(QEvent*)
{
    hideInfoButton();
}

void AppListExtensionsCellView::mouseMoveEvent(QMouseEvent* event)
{
    mouseEntered(nullptr);
    GenericExtensionsCellView::mouseMoveEvent(event);
}

void AppListExtensionsCellView::prepareForReuse()
{
    GenericExtensionsCellView::prepareForReuse();
    // The order matters: hidePopover clears m_popoverIsShown, and while that is set hideInfoButton
    // would leave the button standing in the reused cell.
    hidePopover();
    hideInfoButton();
}

void AppListExtensionsCellView::updateContent()
{
    const auto group = m_group.lock();
    // Without a living group the contents stay as they are.
    if (!group)
        return;
    const ExtGroupType type = group->type();
    m_nameLabel->setText(AppModelLocalizable::extensionsGroupNameForType(type));
    const QIcon icon = group->icon();
    m_iconImageView->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(IconSide, IconSide));
    m_iconImageView->setToolTip(
        AppModelLocalizable::extensionsGroupDescriptionForType(type, PromoManager::getAppShortName()));
    const int32_t items = int32_t(group->countOfItems());
    // Launch agents and login items also get the number of enabled items in their text; other
    // types show the total alone.
    m_detailLabel->setText(type == ExtGroupTypeLaunchAgents || type == ExtGroupTypeLoginItems
            ? ExtensionsLocalizable::groupItemsCount(items, int32_t(group->countOfEnabledItems()))
            : ExtensionsLocalizable::groupItemsCount(items));
    // A finished scan isn't enough: the spinner stays until the total size has been calculated
    // too.
    updateProgress(group->isScanning() || !group->totalSizeCalculated());
    const uint64_t size = group->totalSize();
    m_totalSizeLabel->setText(
        size == 0 ? ConstStrings::unknownOrDidNotCountableSize() : NSStringFileSize::convertToStringFromFileSize(size));
    showSelectedCounter(group->countOfSelectedItems(), group->selectedSize());
    showNewestCounter(group->countOfNewestItems());
    // Read after both badges have been shown or hidden, and before the layout that uses it.
    m_groupNameTrailingToBadge = !m_selectedCounterLabel->isHidden() || !m_newestItemsCounterLabel->isHidden();
    layoutSubviews();
}

// Acts only when the state changes, so repeated refreshes during a scan don't restart the running
// animation. Spinner and size text take turns in the same place.
void AppListExtensionsCellView::updateProgress(bool busy)
{
    if (busy && m_progressIndicator->isHidden()) {
        m_progressIndicator->show();
        m_progressIndicator->startAnimation();
        m_totalSizeLabel->hide();
    } else if (!busy && !m_progressIndicator->isHidden()) {
        m_progressIndicator->hide();
        m_progressIndicator->stopAnimation();
        m_totalSizeLabel->show();
    }
}

QString AppListExtensionsCellView::badgeTextForCount(qsizetype count, bool selectedBadge)
{
    const QLocale locale;
    // 99 gives "99", while 100 and 5000 both give the more-than text built from 99, so the badge
    // needs no more room as counts grow.
    if (count <= LargestShownCount)
        return locale.toString(qlonglong(count));
    const QString largest = locale.toString(qlonglong(LargestShownCount));
    return selectedBadge ? ExtensionsLocalizable::groupCellSelectedItemsBadgeMoreThanValue(largest)
                         : ExtensionsLocalizable::groupCellNewestItemsBadgeMoreThanValue(largest);
}

QString AppListExtensionsCellView::badgeImageForCount(const QString& prefix, qsizetype count)
{
    // 7 takes the one-digit image and 42 the two-digit one. From 100 on it is the widest image,
    // which also has to hold the plus sign.
    if (count < 10)
        return prefix + QStringLiteral("1digit");
    if (count < 100)
        return prefix + QStringLiteral("2digits");
    return prefix + QStringLiteral("3digits");
}

void AppListExtensionsCellView::showSelectedCounter(qsizetype count, uint64_t selectedSize)
{
    showBadge(*m_selectedCounterBgImageView, *m_selectedCounterLabel, m_selectedBadgeImage,
        QStringLiteral("ext_badge_selection_"), badgeTextForCount(count, true),
        ExtensionsLocalizable::groupCellSelectedItemsBadgeTooltipForItemsCount(
            count, NSStringFileSize::convertToStringFromFileSize(selectedSize)),
        count);
}

void AppListExtensionsCellView::showNewestCounter(qsizetype count)
{
    showBadge(*m_newestItemsCounterBgImageView, *m_newestItemsCounterLabel, m_newestBadgeImage,
        QStringLiteral("ext_badge_"), badgeTextForCount(count, false),
        ExtensionsLocalizable::groupCellNewestItemsBadgeTooltipForItemsCount(count), count);
}

// Shared by both badges; imageName is the caller's member and is emptied together with hiding. It
// doesn't place anything, so callers must run layoutSubviews afterwards.
void AppListExtensionsCellView::showBadge(QLabel& image, QLabel& label, QString& imageName, const QString& prefix,
    const QString& text, const QString& toolTip, qsizetype count)
{
    if (count < 1) {
        image.hide();
        label.hide();
        imageName.clear();
        return;
    }
    imageName = badgeImageForCount(prefix, count);
    const Platform::Image badge = Platform::Image::named(imageName);
    image.setPixmap(badge.pixmap(badge.size(), 2.0));
    // layoutSubviews takes the badge's width from here, so the size must be set before it runs.
    image.setFixedSize(badge.size().toSize());
    image.setToolTip(toolTip);
    label.setText(text);
    // The count sits a point right of the badge's middle, two with a plus.
    label.setProperty("badgeOffset", count > LargestShownCount ? 2 : 1);
    image.show();
    label.show();
}

// Keeps the largest distance seen. A width of 60 gives 8 + 60 + 16 = 84 and moves the badges; a
// later 40 gives 64 and changes nothing. layoutSubviews feeds the tracker this value comes from,
// and the strict comparison stops the two from calling each other endlessly over the same width.
void AppListExtensionsCellView::onValueTrackerDidChangeValue(double width)
{
    const double trailing = m_badgeTrailingToSizeLabel + width + m_sizeLabelTrailingToCell;
    if (trailing > m_badgeTrailingToCell) {
        m_badgeTrailingToCell = trailing;
        layoutSubviews();
    }
}

void AppListExtensionsCellView::resizeEvent(QResizeEvent* event)
{
    GenericExtensionsCellView::resizeEvent(event);
    layoutSubviews();
}

void AppListExtensionsCellView::layoutSubviews()
{
    const int h = height();
    m_iconImageView->setGeometry(LeadingMargin, (h - IconSide) / 2, IconSide, IconSide);

    // The hint is taken even while the spinner hides the label, so the row's text and badges don't
    // jump when the size appears.
    const int sizeWidth = m_totalSizeLabel->sizeHint().width();
    const int sizeRight = width() - int(m_sizeLabelTrailingToCell);
    m_totalSizeLabel->setGeometry(sizeRight - sizeWidth, 0, sizeWidth, h);
    m_progressIndicator->setGeometry(sizeRight - SpinnerSide, (h - SpinnerSide) / 2, SpinnerSide, SpinnerSide);

    // In a row 400 wide with a size text of 60 and a badge distance of 84, sizeRight is 384,
    // badgeRight 316, and textRight 384 - 60 - 8 = 316 as well. A shorter size text moves
    // textRight but leaves the badges in their column.
    int badgeRight = width() - int(m_badgeTrailingToCell);
    int textRight = sizeRight - sizeWidth - int(m_badgeTrailingToSizeLabel);
    // The selection badge comes first and so stands rightmost. A hidden badge is skipped without
    // moving badgeRight, so the other one closes up.
    for (auto [image, label] : { std::pair { m_selectedCounterBgImageView, m_selectedCounterLabel },
             std::pair { m_newestItemsCounterBgImageView, m_newestItemsCounterLabel } }) {
        if (image->isHidden())
            continue;
        const QRect frame(badgeRight - image->width(), (h - BadgeHeight) / 2, image->width(), BadgeHeight);
        image->setGeometry(frame);
        // Takes the base of 1 off the offset stored by showBadge: a plain count isn't shifted
        // sideways, one with a plus moves 1 to the right. Both sit 1 lower than the image.
        label->setGeometry(frame.translated(label->property("badgeOffset").toInt() - 1, 1));
        // A badge 20 wide ending at 316 starts at 296, so the next one must end at 292.
        badgeRight = frame.left() - BadgeGap;
    }
    if (m_groupNameTrailingToBadge)
        textRight = std::min(textRight, badgeRight);
    // The info button follows the name; a long name leaves it room.
    const int infoRoom = InfoButtonSide + 6;
    const int textWidth = std::max(0, textRight - TextX);
    // With textRight at 292 the text has 292 - 58 = 234, and the name at most 234 - 20 = 214. The
    // button then starts at 58 + 214 + 6 = 278 and ends exactly at 292. The zero limits keep a
    // very narrow row from producing negative widths.
    const int nameWidth = std::min(m_nameLabel->sizeHint().width(), std::max(0, textWidth - infoRoom));
    m_nameLabel->setGeometry(TextX, h / 2 - 19, std::max(nameWidth, 0), 20);
    m_infoButton->setGeometry(
        TextX + nameWidth + 6, h / 2 - 9 - InfoButtonSide / 2 + 1, InfoButtonSide, InfoButtonSide);
    // The detail line has no button beside it and may use the full text width.
    m_detailLabel->setGeometry(TextX, h / 2 + 1, textWidth, 16);
    // Every row's badges stand left of the widest size.
    sizeLabelMaxWidthTracker()->updateValue(sizeWidth);
}
