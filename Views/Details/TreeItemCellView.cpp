/*
 * Builds a table cell from child widgets and places them by hand. A resize or a change of folder
 * text runs layoutSubviews, which fixes the reveal button at the right edge and gives the text
 * what is left between icon and button. The ticker has two places: over the name's own rectangle
 * when no folder is set, or after the name when one is. Pointer events show and hide the button,
 * and a followed tracker feeds its values to a virtual method that a subclass can override.
 */
#include "Views/Details/TreeItemCellView.h"

#include "Core/ValueTracker.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/TrackedValueListener.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <QLabel>

namespace {

constexpr int IconX = 110;
constexpr int IconSide = 16;
constexpr int BadgeSide = 8;
// 110 + 16 + 6 = 132, the left edge of the name.
constexpr int TextX = IconX + IconSide + 6;
constexpr int OpenButtonSide = 14;
constexpr int FolderSpacing = 10;

} // namespace

TreeItemCellView::TreeItemCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
{
    m_imageView = new QLabel(this);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_textField = DependenciesCellParts::makeLabel(this, FontName::openSans, 12, textColor());
    m_aliasIconView = new QLabel(this);
    m_aliasIconView->setPixmap(
        Platform::Image::named(QStringLiteral("alias_badge")).pixmap(QSizeF(BadgeSide, BadgeSide), 2.0));
    m_aliasIconView->setScaledContents(true);
    m_aliasIconView->hide();
    m_openButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click"));
    m_openButton->setCheckable(false);
    m_openButton->hide();
    m_tickerScrollView = new UMTickerScrollView(this);
    m_tickerScrollView->hide();
    connect(m_openButton, &QAbstractButton::clicked, this, [this] { emit openButtonPressed(m_openButton); });
}

// The constructor does not call this, so the tooltip is missing until the cell's creator does.
void TreeItemCellView::awakeFromNib()
{
    m_openButton->setToolTip(GeneralStringsLocalizable::revealInFinderButtonToolTip());
}

QColor TreeItemCellView::textColor()
{
    return NSColorExtra::properColorWithRed(0.3686f, 0.3804f, 0.4039f, 1).toQColor();
}

void TreeItemCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    // The style asked for is ignored and the base class is told Normal. The text colour is set
    // after that call so that it has the last word.
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
    DependenciesCellParts::setTextColor(*m_textField, textColor());
}

void TreeItemCellView::mouseEntered(QEvent*)
{
    // The pointer's real position decides, not the event, so the event may be null.
    m_openButton->setVisible(NSViewIsMouseOver::isMouseOverView(*this));
}

void TreeItemCellView::mouseExited(QEvent*)
{
    m_openButton->hide();
}

void TreeItemCellView::mouseMoveEvent(QMouseEvent* event)
{
    // Each move checks the position again. An override of mouseEntered must accept the null passed
    // here.
    mouseEntered(nullptr);
    TableCellViewWithTracking::mouseMoveEvent(event);
}

void TreeItemCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    layoutSubviews();
}

void TreeItemCellView::layoutSubviews()
{
    const int midY = height() / 2;
    m_imageView->setGeometry(IconX, midY - IconSide / 2, IconSide, IconSide);
    // The badge covers the icon's lower left corner: at height 20 the icon spans 2 to 18 and the
    // badge 10 to 18.
    m_aliasIconView->setGeometry(IconX, midY + IconSide / 2 - BadgeSide, BadgeSide, BadgeSide);
    const int openRight = width() - int(openButtonTrailing());
    m_openButton->setGeometry(openRight - OpenButtonSide, midY - OpenButtonSide / 2, OpenButtonSide, OpenButtonSide);
    // At width 400 with a trailing distance of 16, the button spans 370 to 384 and the text gets
    // 384 - 14 - 8 - 132 = 230. A cell too narrow for text gets 0, not a negative width.
    const int textWidth = std::max(0, openRight - OpenButtonSide - 8 - TextX);
    if (m_folderBesideName.isEmpty()) {
        m_textField->setGeometry(TextX, 0, textWidth, height());
        m_tickerScrollView->setGeometry(TextX, 0, textWidth, height());
        return;
    }
    // The name whole where it fits, the folder in what is left; a name
    // that takes it all leaves the folder at least a little room.
    const int nameWidth = std::min(m_textField->sizeHint().width(), textWidth * 2 / 3);
    // With a text width of 230, a name that wants 200 is cut to 153; the folder then starts at 295
    // and gets 67.
    m_textField->setGeometry(TextX, 0, nameWidth, height());
    const int folderX = TextX + nameWidth + FolderSpacing;
    m_tickerScrollView->setGeometry(folderX, 0, std::max(0, TextX + textWidth - folderX), height());
}

void TreeItemCellView::setFolderBesideName(const QString& folder)
{
    m_folderBesideName = folder;
    if (folder.isEmpty()) {
        m_tickerScrollView->hide();
    } else {
        // Right after the name, in the grey of a path.
        if (QLabel* text = m_tickerScrollView->textLabel()) {
            text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            text->setStyleSheet(QStringLiteral("color: %1").arg(DependenciesCellParts::pathColor().name()));
        }
        m_tickerScrollView->setStringValue(folder);
        m_tickerScrollView->show();
    }
    // The split depends on the folder and no resize event follows, so the layout is redone here.
    // It measures the name as it is now, so set the name's text before the folder.
    layoutSubviews();
}

void TreeItemCellView::followTrailingTracker(const std::shared_ptr<ValueTracker>& tracker)
{
    // A null tracker does not use up the one registration; a later call with a real one still
    // works.
    if (m_trailingListener || !tracker)
        return;
    // The member keeps the listener alive, since the tracker holds it only weakly.
    m_trailingListener = TrackedValueListener::forWidget(
        this, [](TreeItemCellView& cell, double value) { cell.onValueTrackerDidChangeValue(value); });
    tracker->registerListener(m_trailingListener);
}
