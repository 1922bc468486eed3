/*
 * Shows one dependency item as a row with an expand button, checkbox, icon, name, path, size and
 * reveal button. display() binds the row to an item and fills the widgets; it can be called again
 * with another item, so each call has to undo what the last one set. A listener placed in the item
 * reports selection changes, and the same listener hears a size tracker shared between cells,
 * which keeps the reveal buttons in one column. The layout is computed by hand and feeds its
 * widths back to the trackers, so a wide size in one row can move the button in others.
 */
#include "Views/Details/AppDependenceCellView.h"

#include "Core/NSStringFileSize.h"
#include "Core/SimpleFileTree.h"
#include "Core/ValueTracker.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemViewModelListener.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Details/AppDependenceCellViewCheckboxHandler.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/DependenciesTree.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Texts/AppDependenciesLocalizable.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// Left edges and sizes in pixels, fitted to each other: the checkbox ends at 50 + 16 = 66 and the
// icon starts at 74, the icon ends at 74 + 28 = 102 and the text starts at 110. Changing one size
// means moving what lies to its right.
constexpr int ExpandX = 28;
constexpr int CheckboxX = 50;
constexpr int ControlSide = 16;
constexpr int IconX = 74;
constexpr int IconSide = 28;
constexpr int TextX = 110;
constexpr int OpenButtonSide = 16;
constexpr int TextSpacing = 12;

// An item without a subtree counts as 0, which makes display() hide the expand button.
int64_t subTreeCount(const std::shared_ptr<AppDependencyItem>& item)
{
    const auto tree = DependenciesTree::subTreeOf(item);
    return tree ? tree->countOfItems() : 0;
}

} // namespace

// The cell's face towards its item and the size tracker, which hold it (the
// item strongly, the tracker weakly); it reaches the cell while it exists.
class AppDependenceCellView::Listener : public AppDependencyItemViewModelListener, public ValueTrackerListener {
public:
    explicit Listener(AppDependenceCellView* cell)
        : m_cell(cell)
    {
    }
    void onDependecyItemSelectionDidChange(const std::shared_ptr<AppDependencyItem>& item) override
    {
        if (m_cell)
            m_cell->onDependecyItemSelectionDidChange(item);
    }
    void onValueTracker(ValueTracker&, double value) override
    {
        if (m_cell)
            m_cell->onValueTrackerDidChangeValue(value);
    }

private:
    QPointer<AppDependenceCellView> m_cell;
};

AppDependenceCellView::AppDependenceCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
    , m_listener(std::make_shared<Listener>(this))
{
    const QColor text = NSColorExtra::commonTextColor().toQColor();
    m_expandButton = DependenciesCellParts::makeExpandButton(this);
    m_checkbox = DependenciesCellParts::makeCheckbox(this);
    m_imageViewApplication = new QLabel(this);
    m_imageViewApplication->setAlignment(Qt::AlignCenter);
    m_nameLabel = DependenciesCellParts::makeLabel(this, FontName::openSans, 13, text);
    m_sizeLabel = DependenciesCellParts::makeLabel(this, FontName::openSans, 12, text);
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_openButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click"));
    m_openButton->setCheckable(false);
    m_openButton->setToolTip(GeneralStringsLocalizable::revealInFinderButtonToolTip());
    m_openButton->hide();
    m_progressIndicator = new SpinningProgressIndicator(this, 14);
    m_progressIndicator->hide();
    m_pathTickerView = DependenciesCellParts::makePathTicker(this);

    connect(m_checkbox, &QAbstractButton::clicked, this, [this] {
        // The raw handler pointer is used only while the guard is set, so clicks are dropped once
        // the guard is null.
        if (m_handler && m_handlerGuard)
            m_handler->checkboxPressedForDepItem(m_checkbox);
    });
    connect(m_openButton, &QAbstractButton::clicked, this, [this] { emit openButtonPressed(m_openButton); });
    connect(m_expandButton, &QAbstractButton::clicked, this, [this] { emit expandButtonPressed(m_expandButton); });
    // The tracker holds the listener weakly, so the cell's member is what keeps it registered and
    // the destructor need not unregister it.
    AppDependenciesVC::sizeLabelMaxWidthTracker()->registerListener(m_listener);
}

AppDependenceCellView::~AppDependenceCellView()
{
    // Another cell may have taken over the item since, so the listener is cleared only if it is
    // still this cell's own.
    if (m_depItem && m_depItem->viewModelListener() == m_listener)
        m_depItem->setViewModelListener(nullptr);
}

void AppDependenceCellView::display(
    const std::shared_ptr<AppDependencyItem>& item, AppDependenceCellViewCheckboxHandler* handler)
{
    m_handler = handler;
    // A handler that is not a QObject leaves the guard null, and the checkbox then reports
    // nothing.
    m_handlerGuard = dynamic_cast<QObject*>(handler);
    // The former item is released before m_depItem is replaced, or it would go on reporting to
    // this cell. If the same item is shown again, its listener is removed here and set again
    // below.
    if (m_depItem && m_depItem->viewModelListener() == m_listener)
        m_depItem->setViewModelListener(nullptr);
    m_depItem = item;
    if (!item)
        return;
    item->setViewModelListener(m_listener);

    const QString name = item->getName();
    m_nameLabel->setText(name);
    m_nameLabel->setToolTip(name);
    const QIcon icon = item->getIcon();
    m_imageViewApplication->setPixmap(
        icon.isNull() ? QPixmap() : icon.pixmap(QSize(IconSide, IconSide), devicePixelRatioF()));
    m_checkbox->setEnabled(item->isCanChangeSelection());
    m_checkbox->show();

    const int64_t entries = subTreeCount(item);
    m_expandButton->setHidden(entries < 1);
    m_expandButton->setEnabled(entries >= 1);
    m_expandButton->setState(Platform::Button::StateOff);

    // The type is stored first because the next two calls read it. The layout comes after
    // showSize(), since it depends on whether the size and path are hidden.
    m_depType = item->getType();
    showRevealButtonKind();
    showSize();
    m_openButton->hide();
    layoutSubviews();
    updateCheckbox();
}

// Both branches set the tooltip and the images, because a cell that showed a login item before may
// now show a file, and the other way round.
void AppDependenceCellView::showRevealButtonKind()
{
    if (m_depType == AppDependencyItem::TypeLoginItem) {
        // A login item cannot be revealed; its button explains where it is
        // removed instead.
        m_openButton->setToolTip(QString());
        DependenciesCellParts::setImages(
            *m_openButton, QStringLiteral("question_button"), QStringLiteral("question_button_click"));
        return;
    }
    m_openButton->setToolTip(AppDependenciesLocalizable::itemCellOpenToolTip());
    DependenciesCellParts::setImages(
        *m_openButton, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click"));
}

void AppDependenceCellView::showSize()
{
    if (m_depType != AppDependencyItem::TypeFile) {
        m_pathTickerView->hide();
        m_progressIndicator->stopAnimation();
        m_progressIndicator->hide();
        m_sizeLabel->hide();
        return;
    }
    // Only the folder is shown, as the name has its own label: "/Library/Caches/a.db" becomes
    // "/Library/Caches".
    m_pathTickerView->setStringValue(QFileInfo(m_depItem->getPath()).path());
    m_pathTickerView->show();
    const bool calculating = m_depItem->isSizeCalculating();
    m_progressIndicator->setVisible(calculating);
    // While the size is being computed the spinner takes the place of the label, and the hidden
    // label then counts as zero width in layoutSubviews().
    if (calculating) {
        m_progressIndicator->startAnimation();
        m_sizeLabel->hide();
        return;
    }
    m_progressIndicator->stopAnimation();
    m_sizeLabel->setText(NSStringFileSize::convertToStringFromFileSize(m_depItem->getSize()));
    m_sizeLabel->show();
}

void AppDependenceCellView::updateCheckbox()
{
    const bool selected = m_depItem && m_depItem->isSelectedForRemove();
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*m_checkbox, selected ? 1 : 0);
    m_checkbox->show();
}

void AppDependenceCellView::onDependecyItemSelectionDidChange(const std::shared_ptr<AppDependencyItem>& item)
{
    // A report about an item that this cell no longer shows is ignored.
    if (item && item == m_depItem)
        updateCheckbox();
}

void AppDependenceCellView::onValueTrackerDidChangeValue(double value)
{
    // The reveal button sits left of the widest size label, with a fixed gap on either side of
    // that label. The distance only grows, so buttons do not jump back when a wide row goes away.
    // Equal sums return too, so if the tracker calls back during layoutSubviews(), an unchanged
    // value ends the round there.
    const double sum = OpenButtonTrailingToSizeLabel + value + SizeLabelTrailingToSuperView;
    if (sum <= m_openButtonTrailingToSuperView)
        return;
    m_openButtonTrailingToSuperView = sum;
    layoutSubviews();
}

void AppDependenceCellView::mouseEntered(QEvent*)
{
    // A Dock icon has nothing to reveal.
    if (m_depType == AppDependencyItem::TypeDocIcon) {
        m_openButton->hide();
        return;
    }
    // Asks for the real pointer position, since this method is also called from mouseMoveEvent().
    m_openButton->setVisible(m_depItem && NSViewIsMouseOver::isMouseOverView(*this));
}

void AppDependenceCellView::mouseExited(QEvent*)
{
    m_openButton->hide();
}

void AppDependenceCellView::mouseMoveEvent(QMouseEvent* event)
{
    // display() hides the reveal button even under a resting pointer; the next move brings it back
    // through this call. The null event is fine because mouseEntered() does not use it.
    mouseEntered(nullptr);
    TableCellViewWithTracking::mouseMoveEvent(event);
}

void AppDependenceCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    // The requested style is ignored and Normal is passed on, so the row's background style does
    // not reach the cell.
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}

void AppDependenceCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    layoutSubviews();
}

void AppDependenceCellView::layoutSubviews()
{
    const int width = this->width();
    const int height = this->height();
    const int midY = height / 2;
    m_expandButton->setGeometry(ExpandX, midY - ControlSide / 2, ControlSide, ControlSide);
    m_checkbox->setGeometry(CheckboxX, midY - ControlSide / 2, ControlSide, ControlSide);
    m_imageViewApplication->setGeometry(IconX, midY - IconSide / 2, IconSide, IconSide);

    // isHidden() reports the cell's own hide() calls, while isVisible() would also be false until
    // the window is shown and give a wrong width on an early layout.
    const int sizeWidth = m_sizeLabel->isHidden() ? 0 : m_sizeLabel->sizeHint().width();
    const int sizeRight = width - int(SizeLabelTrailingToSuperView);
    m_sizeLabel->setGeometry(sizeRight - sizeWidth, 0, sizeWidth, height);
    const int spinner = m_progressIndicator->sizeHint().width();
    m_progressIndicator->setGeometry(sizeRight - spinner, midY - spinner / 2, spinner, spinner);

    const int openRight = width - int(m_openButtonTrailingToSuperView);
    m_openButton->setGeometry(openRight - OpenButtonSide, midY - OpenButtonSide / 2, OpenButtonSide, OpenButtonSide);
    const int textRight = openRight - OpenButtonSide - TextSpacing;
    // With openRight at 300 the text ends at 300 - 16 - 12 = 272 and is 162 wide. In a very narrow
    // cell the difference turns negative and is cut to 0.
    const int textWidth = std::max(0, textRight - TextX);
    const bool twoLines = !m_pathTickerView->isHidden();
    // With a path, the name takes the pixels from 5 to 23 and the path those from 23 to 39;
    // without one, the name is given the full height.
    m_nameLabel->setGeometry(TextX, twoLines ? 5 : 0, textWidth, twoLines ? 18 : height);
    m_pathTickerView->setGeometry(TextX, 23, textWidth, 16);

    // Column alignment across every file cell of the program.
    AppDependenciesVC::sizeLabelMaxWidthTracker()->updateValue(sizeWidth);
    // The difference is the button's distance from the right edge again, cut to whole pixels,
    // which other views can align to.
    AppDependenciesVC::openButtonTrailingToCellTracker()->updateValue(width - (openRight));
}
