/*
 * Shows one list entry at a time in a cell that can be given another entry later.
 * displayAppsContainer moves the listener to the new entry's list, fills the labels and lays the
 * cell out. Later changes come in through the listener (check box and name width), through two
 * notifications (one-click button and size colour) and through the callback of an icon read. The
 * cells share the one-click entry, the icon cache and the tracker of the widest size label. The
 * cell holds its entry weakly, so each step asks for it again and copes with null.
 */
#include "Views/Main/AppicationCellView.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/NSDateExtra.h"
#include "Core/NSStringFileSize.h"
#include "Core/ValueTracker.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependenciesListViewModelListener.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/SpecificRemoveInfoCustomSelectionDefinition.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Workspace/BackgroundIcons.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/ConcurrentSelectionAlertManager.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/AppsListVCHost.h"
#include "Views/Texts/AppsListLocalizable.h"

#include <QCache>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int CellHeight = 62;
constexpr int CheckboxX = 10;
constexpr int CheckboxSide = 20;
constexpr int IconX = 38;
constexpr int TextX = 92;
constexpr int Margin = 16;

// Made at first use and shared by all cells. It holds the entry strongly, so that entry stays
// alive until setOneClickUninstallAppItem puts another one, or null, in its place.
std::shared_ptr<AppsListEntry>& oneClickItem()
{
    static std::shared_ptr<AppsListEntry> item;
    return item;
}

QColor textColor()
{
    return NSColorExtra::commonTextColor().toQColor();
}

void setTextColor(QLabel& label, const QColor& color)
{
    // A new palette goes to the label's children and repaints it, also when
    // nothing changes; each display of a cell sets the size's colour again.
    if (label.palette().color(QPalette::WindowText) == color)
        return;
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// The icons the list shows, scaled to their side, by what each item's icon
// is made of: the images come scaled from their read off the main thread,
// and turning them into pixmaps for every row that comes on screen would
// still take a good part of a frame.
QCache<QString, QPixmap>& iconsOfItems()
{
    // Icons are inserted at the default cost of 1, so the limit counts icons: one more than 1024
    // pushes out the least recently used.
    static QCache<QString, QPixmap> cache(1024);
    return cache;
}

} // namespace

// The cell's face towards the models and the trackers, held by them (the
// list keeps its listeners strongly); it reaches the cell while it exists.
class AppicationCellView::Listener : public AppDependenciesListViewModelListener, public ValueTrackerListener {
public:
    explicit Listener(AppicationCellView* cell)
        : m_cell(cell)
    {
    }
    void onListSelectionDidChange(const std::shared_ptr<AppDependenciesList>& list) override
    {
        if (!m_cell || !list)
            return;
        const auto container = list->container();
        const auto item = m_cell->appItem();
        // The item is brought to AppsContainer before the addresses are compared. A message about
        // a list that belongs to another entry than the one now shown is dropped here.
        if (container && item && container->getAppItem().get() == static_cast<AppsContainer*>(item.get()))
            m_cell->updateCheckbox();
    }
    void onValueTracker(ValueTracker&, double value) override
    {
        if (m_cell)
            m_cell->onTrackedWidth(value);
    }

private:
    QPointer<AppicationCellView> m_cell;
};

AppicationCellView::AppicationCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
    , m_listener(std::make_shared<Listener>(this))
{
    // The subviews come first: the notification handlers and the tracker's listener registered
    // below use the labels and the button without testing them for null.
    buildSubviews();
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(m_observerToken, AppsListVC::appItemSelectionDidChangedNotificationName(),
        [this](const Platform::Notification&) { updateContentRelatedToSelection(); });
    center.addObserver(m_observerToken, OneClickUninstallAppItemChangedNotificationName(),
        [this](const Platform::Notification&) { updateContentRelatedToSelection(); });
    sizeLabelMaxWidthTracker()->registerListener(m_listener);
}

AppicationCellView::~AppicationCellView()
{
    // The handlers registered with this token capture a bare this, so they have to go before the
    // cell does.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    listenTo(nullptr);
}

AppsListVC* AppicationCellView::appsListVC() const
{
    return m_appsListVC;
}

void AppicationCellView::setAppsListVC(AppsListVC* controller)
{
    m_appsListVC = controller;
}

void AppicationCellView::buildSubviews()
{
    m_checkbox = new Platform::Button(this);
    m_checkbox->setCheckable(true);
    m_checkbox->setFocusPolicy(Qt::NoFocus);
    m_checkbox->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    m_imageViewApplication = new QLabel(this);
    m_imageViewApplication->setAlignment(Qt::AlignCenter);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 13));
    setTextColor(*m_nameLabel, textColor());
    m_dateLabel = new QLabel(this);
    m_dateLabel->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 11));
    setTextColor(*m_dateLabel, QColor(156, 158, 164));
    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12));
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(*m_sizeLabel, textColor());
    m_progressIndicator = new SpinningProgressIndicator(this, 16);
    m_progressIndicator->hide();

    m_newestItemBadge = new NewItemBadgeButton(this);
    m_newestItemBadge->setFont(FontsFactory::fontWithName(FontName::helveticaNeueMedium, 10));
    m_newestItemBadge->setTitle(AppsListLocalizable::newItemBadgeTitle());
    m_newestItemBadge->setFocusPolicy(Qt::NoFocus);
    m_newestItemBadge->awakeFromNib();
    m_newestItemBadge->hide();
    connect(m_newestItemBadge, &QAbstractButton::clicked, this, [this] { newImageClick(); });

    // Unlike the badge, no click is connected here. The button is handed to a
    // OneClickCleanUpButtonController at the first display, and the cell acts as that controller's
    // delegate in performCleanUp.
    m_cleanUpButton = new OneClickUninstallButton(this);
    m_cleanUpButton->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12));
    m_cleanUpButton->setTitle(AppsListLocalizable::uninstallButtonTitle());
    m_cleanUpButton->setFocusPolicy(Qt::NoFocus);
    m_cleanUpButton->awakeFromNib();
    m_cleanUpButton->hide();
}

void AppicationCellView::displayAppsContainer(const std::shared_ptr<AppsListEntry>& item)
{
    // Has to run before m_appItem changes, because listenTo finds the list to leave through the
    // entry the cell still holds. For a null item the cell only lets go of the old entry; its
    // labels keep what they showed.
    listenTo(item);
    m_appItem = item;
    if (!item)
        return;
    // Laid out once, at the end, with everything the cell shows.
    m_newestItemBadge->setHidden(!item->isNewest());
    m_fullName = item->displayName();
    m_nameLabel->setToolTip(m_fullName);

    const QDateTime lastUse = item->getLastAccessDate();
    m_dateLabel->setVisible(lastUse.isValid());
    // The 1970 epoch formats as an empty text: an empty label.
    m_dateLabel->setText(lastUse.isValid() ? NSDateExtra::localizedShortStringDate(lastUse) : QString());

    // Set before showIcon, which puts the side in the cache key and in the request, and before
    // layoutSubviews, which centres the icon by it.
    m_iconSide = m_appsListVC && m_appsListVC->isLeftoversOnScreen() ? 30 : 44;
    showIcon();
    showSize();
    updateCheckbox();
    // Made at the first display of an entry and kept when the cell goes on to show others. Until
    // then updateOneClickButtonVisibility does nothing and the button stays hidden.
    if (!m_cleanUpButtonController) {
        m_cleanUpButtonController = new OneClickCleanUpButtonController(this);
        m_cleanUpButtonController->setupWithButton(m_cleanUpButton);
        m_cleanUpButtonController->setDelegate(this);
    }
    // Comes before the layout because it decides whether the one-click button shows, and that
    // button takes its width from the date label.
    onSelectedAppItemDidChanged();
    layoutSubviews();
}

void AppicationCellView::showIcon()
{
    const auto item = std::dynamic_pointer_cast<BaseAppItem>(appItem());
    // Clears the picture, so that a reused cell does not go on showing the icon of its previous
    // entry.
    if (!item) {
        m_imageViewApplication->setPixmap(QPixmap());
        return;
    }
    // The side is part of the key because one icon may be wanted at 30 and at 44; the key then
    // starts with "30|" or "44|".
    const QString key = QString::number(m_iconSide) + QLatin1Char('|') + item->iconKey();
    if (const QPixmap* known = iconsOfItems().object(key)) {
        m_imageViewApplication->setPixmap(*known);
        return;
    }
    // The icon's files come with the bundle: until they were read off the
    // main thread the row shows the icon of its kind, then whatever item
    // the cell shows by then.
    const std::optional<QImage> icon = item->iconOfSide(m_iconSide, this, [this] { showIcon(); });
    if (!icon) {
        // This interim image is not put in the cache. If it were, the showIcon call that follows
        // the read would find it there and never get to the real icon.
        m_imageViewApplication->setPixmap(QPixmap::fromImage(item->iconWhileReading(m_iconSide)));
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(*icon);
    // The cache owns the object it is given and deletes it when it is pushed out, so it gets a
    // copy of its own while the label is set from the local one.
    iconsOfItems().insert(key, new QPixmap(pixmap));
    m_imageViewApplication->setPixmap(pixmap);
}

void AppicationCellView::showSize()
{
    const auto item = appItem();
    const auto container = item ? item->dependenciesContainer() : nullptr;
    // Three outcomes follow: with access and a finished calculation the label shows, with access
    // but no result yet the spinner runs, and without access neither is visible.
    const bool calculated = container && container->isSizeCalculated();
    const bool accessible = DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue();
    if (calculated) {
        const int64_t size = container->getTotalSize();
        // A negative total is shown as 0. Converted as it is, -1 would become 18446744073709551615
        // bytes.
        m_sizeLabel->setText(NSStringFileSize::convertToStringFromFileSize(size > 0 ? uint64_t(size) : 0));
    }
    m_sizeLabel->setVisible(calculated && accessible);
    // Without access to the home folder there is no size at all.
    m_progressIndicator->setVisible(!calculated && accessible);
    if (!calculated && accessible)
        m_progressIndicator->startAnimation();
    else
        m_progressIndicator->stopAnimation();
    m_checkbox->show();
}

void AppicationCellView::updateCheckbox()
{
    const auto item = appItem();
    const auto list = item ? item->getDependencies() : nullptr;
    m_checkbox->setEnabled(true);
    m_checkbox->setAlphaValue(1.0);
    // An entry that is gone or has no list counts as state 0. Only -1, the partial state, goes on
    // to the alert manager below.
    const int64_t state = list ? list->getRemoveState() : 0;
    const QString on = QStringLiteral("checkbox1");
    const QString off = QStringLiteral("checkbox0");
    const QString part = QStringLiteral("checkbox2");
    if (state != -1) {
        NSButtonCustomCheckboxImage::setImageBasedOnState(*m_checkbox, int(state), on, off, part);
        return;
    }
    // Each link may be null. Without a list controller, a host or a manager the box falls back to
    // the plain partial state.
    ConcurrentSelectionAlertManager* manager
        = m_appsListVC && m_appsListVC->host() ? m_appsListVC->host()->concurrentSelectionAlertManager() : nullptr;
    // A partial selection whose next click deselects looks partial but is on.
    if (manager && manager->nextActionIsDeselectForContainer(item))
        NSButtonCustomCheckboxImage::setImageBasedOnState(*m_checkbox, 1, part, off, part);
    else
        NSButtonCustomCheckboxImage::setImageBasedOnState(*m_checkbox, -1, on, off, part);
}

void AppicationCellView::onSelectedAppItemDidChanged()
{
    // The shared entry is taken from the list's selection and not from this cell, so whichever
    // cell runs this sets the same value. While the applications are not on screen it is cleared,
    // and no row offers the button.
    if (m_appsListVC && m_appsListVC->isApplicationsOnScreen())
        setOneClickUninstallAppItem(m_appsListVC->getSelectedAppItem());
    else
        setOneClickUninstallAppItem(nullptr);
    // Needed besides the notification: the setter posts nothing when the shared entry stays the
    // same, yet this cell may just have been given another entry to show.
    updateContentRelatedToSelection();
}

void AppicationCellView::newImageClick()
{
    // Hiding the badge is not enough by itself. The mark is also ended on the entry, because
    // displayAppsContainer sets the badge from isNewest each time.
    setNewestBadgeHidden(true);
    if (const auto base = std::dynamic_pointer_cast<BaseAppItem>(appItem()))
        base->setIsNewest(false);
}

void AppicationCellView::setNewestBadgeHidden(bool hidden)
{
    m_newestItemBadge->setHidden(hidden);
    // The badge takes its width from the name's place, so the name has to be cut again to its new
    // width.
    layoutSubviews();
}

void AppicationCellView::updateContentRelatedToSelection()
{
    updateOneClickButtonVisibility();
    updateSizeColor();
}

void AppicationCellView::updateOneClickButtonVisibility()
{
    if (!m_cleanUpButtonController)
        return;
    const auto item = appItem();
    // The button shows only when no scan runs, the home folder is accessible and this cell's entry
    // is the shared one. The test for a null item is needed because both sides may be null: a cell
    // without an entry would then equal a shared entry of none and show the button.
    const bool hidden = AppsListManager::GetInstance()->isScanning()
        || !DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue() || !item
        || item != oneClickItem();
    m_cleanUpButtonController->updateButtonStateWithButtonHidden(hidden);
}

void AppicationCellView::updateSizeColor()
{
    setTextColor(*m_sizeLabel, isUserSelectedCell() ? QColor(0xe4, 0x39, 0x17) : textColor());
}

bool AppicationCellView::isUserSelectedCell() const
{
    const auto item = appItem();
    // The selection is asked for each time and compared by identity, so a cell that moves to
    // another entry does not carry the old row's colour along.
    return item && m_appsListVC && m_appsListVC->getSelectedAppItem() == item;
}

void AppicationCellView::performAppUninstall(const std::shared_ptr<AppsListEntry>& item, bool withoutCommonFiles)
{
    if (!item || !m_appsListVC || !m_appsListVC->host())
        return;
    // The request names this one entry through a definition of its own, which also carries the
    // choice about common files. Nothing is removed here: the host receives the finished info and
    // shows the selected files for it.
    auto definition = SpecificRemoveInfoCustomSelectionDefinition::initWithItem(item);
    definition->setWithoutCommonFiles(withoutCommonFiles);
    auto info = SpecificRemoveInfo::init();
    info->addCustomSelectionsThatRepresentDefinitions({ definition });
    info->setIgnoringSelection(true);
    m_appsListVC->host()->showSelectedFilesVCWithSpecificRemoveInfo(info);
}

void AppicationCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}

void AppicationCellView::onCleanUpButtonVisibilityChanged(OneClickCleanUpButtonController* controller)
{
    if (controller == m_cleanUpButtonController)
        layoutSubviews();
}

void AppicationCellView::performCleanUp(OneClickCleanUpButtonController* controller)
{
    const auto item = appItem();
    if (controller != m_cleanUpButtonController || !item || !m_appsListVC || !m_appsListVC->host())
        return;
    ConcurrentSelectionAlertManager* manager = m_appsListVC->host()->concurrentSelectionAlertManager();
    if (!manager)
        return;
    // The answer may come after the cell was deleted or given another entry. The QPointer covers
    // the first case. For the second, item is captured strongly, so the uninstall concerns the
    // entry the question was about and not the one shown by then.
    QPointer<AppicationCellView> self(this);
    manager->askTypeOfUninstallForAppsContainer(
        item,
        [self, item] {
            if (self)
                self->performAppUninstall(item, false);
        },
        [self, item] {
            if (self)
                self->performAppUninstall(item, true);
        },
        {});
}

void AppicationCellView::setOneClickUninstallAppItem(const std::shared_ptr<AppsListEntry>& item)
{
    // Each display of a cell gets here, and a post makes all cells refresh. Without this test,
    // showing a screen of rows would refresh every cell once per row.
    if (oneClickItem() == item)
        return;
    // Stored before the post, because the observers compare their own entry with the stored one.
    oneClickItem() = item;
    Platform::NotificationCenter::defaultCenter().post(OneClickUninstallAppItemChangedNotificationName());
}

std::shared_ptr<AppsListEntry> AppicationCellView::oneClickUninstallAppItem()
{
    return oneClickItem();
}

void AppicationCellView::forgetIcons()
{
    // Both stores are emptied, the pixmaps here and the images behind them. Cells on screen keep
    // the picture their label already has until showIcon runs for them again.
    iconsOfItems().clear();
    Platform::BackgroundIcons::clear();
}

const std::shared_ptr<ValueTracker>& AppicationCellView::sizeLabelMaxWidthTracker()
{
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createMaxValueTracker();
    return tracker;
}

void AppicationCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    layoutSubviews();
}

// The old entry is read from m_appItem, so the caller changes that member only afterwards. If the
// old entry has already expired there is no list to leave. For the same entry shown again the
// listener is removed and then added, which keeps it from being registered twice.
void AppicationCellView::listenTo(const std::shared_ptr<AppsListEntry>& item)
{
    if (const auto old = appItem()) {
        if (const auto list = old->getDependencies())
            list->removeViewModelListener(m_listener);
    }
    if (item) {
        if (const auto list = item->getDependencies())
            list->addViewModelListener(m_listener);
    }
}

void AppicationCellView::onTrackedWidth(double width)
{
    // With the starting values, 8 + width + 16 exceeds 96 only for a size label wider than 72: a
    // width of 80 raises the space to 104, a later 60 changes nothing. The early return also ends
    // the loop between the tracker and layoutSubviews, which reports a width on each pass.
    const double wanted = m_nameTrailingToSizeLabel + width + m_sizeTrailingToCell;
    if (wanted <= m_nameTrailingToCell)
        return;
    // Stored before the layout, so that a nested call with the same width finds nothing left to
    // raise.
    m_nameTrailingToCell = wanted;
    layoutSubviews();
}

void AppicationCellView::layoutSubviews()
{
    const int width = this->width();
    const int height = std::max(this->height(), CellHeight);
    m_checkbox->setGeometry(CheckboxX, (height - CheckboxSide) / 2, CheckboxSide, CheckboxSide);
    // The icon is centred in a slot 44 wide, so the text starts at the same place for both sides:
    // an icon of 30 begins at 38 + 7 = 45.
    const int iconLeft = IconX + (44 - m_iconSide) / 2;
    m_imageViewApplication->setGeometry(iconLeft, (height - m_iconSide) / 2, m_iconSide, m_iconSide);

    // The size: its text's width, ending at the trailing space.
    const int sizeWidth = m_sizeLabel->sizeHint().width();
    const int sizeRight = width - int(m_sizeTrailingToCell);
    m_sizeLabel->setGeometry(sizeRight - sizeWidth, 12, sizeWidth, 18);
    m_progressIndicator->setGeometry(sizeRight - 16, 13, 16, 16);
    // Reported before the name is placed. The tracker may call onTrackedWidth, which raises
    // m_nameTrailingToCell and lays the cell out in a nested call; the name's end below must be
    // worked out from the raised value.
    sizeLabelMaxWidthTracker()->updateValue(sizeWidth);

    // The name area ends where every row's does.
    int nameRight = width - int(m_nameTrailingToCell);
    // isHidden looks at the badge's own flag, where isVisible would also be false while the row is
    // not yet on screen. In a cell 400 wide with a trailing space of 96, a badge of 30 covers 274
    // to 304 and the name ends at 270.
    if (!m_newestItemBadge->isHidden()) {
        const QSize badge = m_newestItemBadge->sizeHint();
        m_newestItemBadge->setGeometry(nameRight - badge.width(), 12, badge.width(), 18);
        nameRight -= badge.width() + 4;
    }
    // The geometry is set before the text because the cut depends on the label's width. In a very
    // narrow cell the width stops at 0 instead of going negative.
    m_nameLabel->setGeometry(TextX, 12, std::max(nameRight - TextX, 0), 18);
    // A name longer than its place ends in an ellipsis rather than cut off.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_fullName, Qt::ElideRight, m_nameLabel->width()));

    int dateRight = width - Margin;
    if (!m_cleanUpButton->isHidden()) {
        const QSize button = m_cleanUpButton->sizeHint();
        // In a cell 400 wide a button of 80 starts at 304, and the date then ends at 296 instead
        // of 384.
        m_cleanUpButton->setGeometry(width - Margin - button.width(), 32, button.width(), 22);
        dateRight = m_cleanUpButton->x() - 8;
    }
    m_dateLabel->setGeometry(TextX, 33, std::max(dateRight - TextX, 0), 16);
}
