/*
 * Builds and lays out the cell of a top-level review row, in a tall form for an application and a
 * low one for a single item. The controller fills the subviews, and the setters for folder, name
 * origin and leading trigger a new layout. layoutSubviews works from the right edge inwards and
 * offers the width of its size label to a tracker shared by all these cells; the width that comes
 * back through onSizeWidthTracked sets the size column. Pointer events decide when the reveal
 * button shows, depending on the path, the kind of item and whether a removal is running.
 */
#include "Views/Details/SelectedFilesCellView.h"

#include "Core/ValueTracker.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Controls/WhiteTitleButton.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/SelectedFilesVCRowData.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Details/TrackedValueListener.h"
#include "Views/Texts/GeneralStringsLocalizable.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr int IconX = 36;
constexpr int SingleIconX = 12;
constexpr int ButtonSide = 18;
constexpr int OpenButtonSide = 16;
// From the right edge: the status mark, then the size, then the reveal
// button, each with this much room between them.
constexpr int StatusButtonTrailing = 16;
constexpr int StatusButtonSizeSpacing = 10;
constexpr int OpenButtonSizeSpacing = 10;
// Serves both as the gap before the mark and as part of the room held back from the name, so the
// two stay in step.
constexpr int SharedMarkSpacing = 8;
constexpr int PathLineHeight = 15;

QColor cellTextColor()
{
    return NSColorExtra::selectedFilesCellTextColor().toQColor();
}

} // namespace

SelectedFilesCellView::SelectedFilesCellView(Kind kind, QWidget* parent)
    : TableCellViewWithTracking(parent)
    , m_kind(kind)
{
    const QColor text = cellTextColor();
    m_imageViewIcon = new QLabel(this);
    m_imageViewIcon->setAlignment(Qt::AlignCenter);
    m_textField = DependenciesCellParts::makeLabel(this, FontName::openSans, kind == Kind::App ? 15 : 13, text);
    m_sizeLabel = DependenciesCellParts::makeLabel(this, FontName::openSans, 13, text);
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Stays null in a single cell, so code that handles both kinds has to check it.
    if (kind == Kind::App)
        m_appItemsDescription = DependenciesCellParts::makeLabel(this, FontName::openSans, 12, text);
    m_sharedMark = DependenciesCellParts::makeLabel(this, FontName::openSans, 11, QColor(0x8c, 0x91, 0x9e));
    m_sharedMark->setText(SelectedFilesLocalizable::sharedItemMark());
    m_sharedMark->setToolTip(SelectedFilesLocalizable::sharedItemMarkToolTip());
    m_sharedMark->setAlignment(Qt::AlignCenter);
    m_sharedMark->setStyleSheet(QStringLiteral("color: #6b7080; background: #eceef4; border-radius: 4px; "
                                               "padding: 0px 5px;"));
    m_sharedMark->hide();
    m_statusButton = new WhiteTitleButton(this);
    m_statusButton->setFlat(true);
    m_statusButton->setFocusPolicy(Qt::NoFocus);
    m_statusButton->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    m_statusButton->hide();
    m_openButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click"));
    m_openButton->setToolTip(GeneralStringsLocalizable::revealInFinderButtonToolTip());
    m_openButton->hide();
    m_progressIndicator = new SpinningProgressIndicator(this, 14);
    m_progressIndicator->hide();
    m_pathTickerView = DependenciesCellParts::makePathTicker(this);
    m_pathTickerView->hide();

    connect(m_openButton, &QAbstractButton::clicked, this, &SelectedFilesCellView::openButtonPressed);
    // The button goes along with the signal because the receiver finds the row from the position
    // of that widget in the outline.
    connect(m_statusButton, &QAbstractButton::clicked, this, [this] { emit statusButtonPressed(m_statusButton); });
    m_trackerListener = TrackedValueListener::forWidget(
        this, [](SelectedFilesCellView& cell, double width) { cell.onSizeWidthTracked(width); });
    // Registered last: a reported width leads to layoutSubviews, which uses the subviews created
    // above.
    sizeLabelWidthCellTracker()->registerListener(m_trackerListener);
}

SelectedFilesCellView::~SelectedFilesCellView() = default;

// One tracker for the whole process, created at the first call. Both kinds of cell share it, so
// their size columns have the same width.
std::shared_ptr<ValueTracker> SelectedFilesCellView::sizeLabelWidthCellTracker()
{
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createMaxValueTracker();
    return tracker;
}

void SelectedFilesCellView::setAppNameLeading(int leading)
{
    m_appNameLeading = leading;
    layoutSubviews();
}

void SelectedFilesCellView::setNameOrigin(const QPoint& origin)
{
    m_nameOrigin = origin;
    layoutSubviews();
}

void SelectedFilesCellView::setFolder(const QString& folder)
{
    // An application cell never shows the folder line, whatever is passed. The visibility is set
    // before the layout, which chooses between one and two lines by it.
    const bool shown = m_kind == Kind::Single && !folder.isEmpty();
    if (shown)
        m_pathTickerView->setStringValue(folder);
    m_pathTickerView->setVisible(shown);
    layoutSubviews();
}

// A login item gets the button without a path, since the button opens the system settings for it;
// a Dock icon gets none even with a path. The controller leaves the path of a removed item empty,
// which keeps the button away from files that are gone.
void SelectedFilesCellView::tryToShowOpenButton()
{
    const bool mayShow = ((!m_path.isEmpty() && m_depType != SelectedFilesVCRowData::DockIcon)
                             || m_depType == SelectedFilesVCRowData::LoginItem)
        && !m_isRemovingProcessing;
    m_openButton->setVisible(mayShow && NSViewIsMouseOver::isMouseOverView(*this));
}

void SelectedFilesCellView::openButtonPressed()
{
    m_openButton->hide();
    if (m_depType == SelectedFilesVCRowData::File && !m_path.isEmpty())
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(m_path) });
    else if (m_depType == SelectedFilesVCRowData::LoginItem)
        CustomBashScript::openLoginItemsInSystemPreferencesWithCompletion({});
}

void SelectedFilesCellView::mouseEntered(QEvent*)
{
    tryToShowOpenButton();
}

void SelectedFilesCellView::mouseExited(QEvent*)
{
    m_openButton->hide();
}

void SelectedFilesCellView::mouseMoveEvent(QMouseEvent* event)
{
    TableCellViewWithTracking::mouseMoveEvent(event);
    // Checked again on each move, so the button can appear under a resting pointer's next movement
    // once a removal has ended, without leaving and entering the cell.
    tryToShowOpenButton();
}

void SelectedFilesCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    // The rows draw no dark selection, so the colours never change.
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}

void SelectedFilesCellView::prepareForReuse()
{
    TableCellViewWithTracking::prepareForReuse();
    // An empty path together with the type File makes tryToShowOpenButton refuse, so a recycled
    // cell offers nothing until it is filled again. The status button and the spinner are reset by
    // the controller when it fills the cell.
    m_path.clear();
    m_depType = SelectedFilesVCRowData::File;
    m_openButton->hide();
    m_sharedMark->hide();
    m_pathTickerView->hide();
}

void SelectedFilesCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    layoutSubviews();
}

// The value is the width of the shared size column, not a distance from the cell's edge; the
// reveal button is placed to the left of that column.
void SelectedFilesCellView::onSizeWidthTracked(double width)
{
    m_openButtonTrailing = width;
    layoutSubviews();
}

// Goes from right to left, each position resting on the one before. In a single cell 500 wide with
// a size column of 60, the status mark starts at 466, the size at 396 and the reveal button at
// 370; the text runs from 46 to 362 when there is no shared mark.
void SelectedFilesCellView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    const int side = iconSide();
    const int iconX = m_kind == Kind::App ? IconX : SingleIconX;
    m_imageViewIcon->setGeometry(iconX, (h - side) / 2, side, side);

    const int statusX = w - StatusButtonTrailing - ButtonSide;
    m_statusButton->setGeometry(statusX, (h - ButtonSide) / 2, ButtonSide, ButtonSide);
    const int sizeWidth = m_sizeLabel->sizeHint().width();
    // Offered before the column width is read below, so a wider value reported back during this
    // call is already taken into account.
    sizeLabelWidthCellTracker()->updateValue(sizeWidth);
    const int sizeRight = statusX - StatusButtonSizeSpacing;
    // The cell's own width is the lower limit, so its size is not cut off while the tracked width
    // is still 0 or smaller.
    const int sizeColumn = int(std::max<double>(m_openButtonTrailing, sizeWidth));
    m_sizeLabel->setGeometry(sizeRight - sizeColumn, 0, sizeColumn, h);
    m_progressIndicator->setGeometry(sizeRight - 14, (h - 14) / 2, 14, 14);
    const int openX = sizeRight - sizeColumn - OpenButtonSizeSpacing - OpenButtonSide;
    m_openButton->setGeometry(openX, (h - OpenButtonSide) / 2, OpenButtonSide, OpenButtonSide);

    const int textX = m_kind == Kind::App ? m_appNameLeading : iconX + side + 10;
    const int markWidth = m_sharedMark->isVisible() ? m_sharedMark->sizeHint().width() + SharedMarkSpacing : 0;
    // The name gives way to the mark: its room shrinks by the mark's width and gap, so a long name
    // cannot push the mark under the reveal button.
    const int textRight = openX - 8 - markWidth;
    const int nameHeight = m_textField->sizeHint().height();
    if (m_kind == Kind::App) {
        // The name's origin counts from the bottom, as the layout was drawn.
        const int nameTop = h - m_nameOrigin.y() - nameHeight;
        m_textField->setGeometry(textX, nameTop, std::max(0, textRight - textX), nameHeight);
        const int descriptionHeight = m_appItemsDescription->sizeHint().height();
        m_appItemsDescription->setGeometry(
            textX, nameTop + nameHeight + 2, std::max(0, textRight - textX), descriptionHeight);
    } else if (!m_pathTickerView->isHidden()) {
        // Name and folder, two lines round the middle.
        m_textField->setGeometry(textX, h / 2 - nameHeight + 1, std::max(0, textRight - textX), nameHeight);
        m_pathTickerView->setGeometry(textX, h / 2 + 1, std::max(0, textRight - textX), PathLineHeight);
    } else {
        m_textField->setGeometry(textX, (h - nameHeight) / 2, std::max(0, textRight - textX), nameHeight);
    }
    if (m_sharedMark->isVisible()) {
        // The mark follows the end of a short name, or the cut edge of a long one. In a label 200
        // wide, a name of 120 puts it at 128 from the start of the text and a name of 300 puts it
        // at 208.
        const int textWidth = std::min(m_textField->width(), m_textField->sizeHint().width());
        const QSize mark = m_sharedMark->sizeHint();
        m_sharedMark->setGeometry(textX + textWidth + SharedMarkSpacing,
            m_textField->y() + (nameHeight - mark.height()) / 2, mark.width(), mark.height());
    }
}
