/*
 * Shows a file's icon and name in a table row, with a button that appears under the pointer and
 * reveals the file in the file viewer. The stored path governs the button: while it is empty, the
 * button is neither shown by the pointer nor acts when pressed. The owner fills in the text, icon
 * and path for each row.
 */
#include "Views/Dialogs/SpotlightCellView.h"

#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace {

constexpr int IconSide = 16;
constexpr int Margin = 6;
constexpr int ButtonSide = 16;

} // namespace

SpotlightCellView::SpotlightCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
{
    // Without tracking, Qt delivers move events only while a mouse button is held, and
    // mouseMoveEvent() could not bring the button back.
    setMouseTracking(true);
    m_imageView = new QLabel(this);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_textField = DependenciesCellParts::makeLabel(this, FontName::openSans, 12,
        NSColorExtra::properColorWithRed(62 / 255.f, 62 / 255.f, 62 / 255.f, 1).toQColor());
    m_textField->setTextInteractionFlags(Qt::NoTextInteraction);
    m_openButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click"));
    m_openButton->setCheckable(false);
    m_openButton->setToolTip(GeneralStringsLocalizable::revealInFinderButtonToolTip());
    m_openButton->hide();
    connect(m_openButton, &QAbstractButton::clicked, this, [this] { openButtonPressed(); });
}

// The text takes what the icon and button leave. In a cell of 332 by 24 the icon stands at x 6, y
// 4, the button at x 310, and the text runs from x 28 for 276; in a very narrow cell its width
// stops at 0.
void SpotlightCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    const int middle = height() / 2;
    m_imageView->setGeometry(Margin, middle - IconSide / 2, IconSide, IconSide);
    const int buttonX = width() - Margin - ButtonSide;
    m_openButton->setGeometry(buttonX, middle - ButtonSide / 2, ButtonSide, ButtonSide);
    const int textX = Margin + IconSide + Margin;
    m_textField->setGeometry(textX, 0, std::max(0, buttonX - Margin - textX), height());
}

void SpotlightCellView::showOpenButtonWithPath()
{
    if (!m_path.isEmpty())
        m_openButton->show();
}

void SpotlightCellView::mouseEntered(QEvent*)
{
    showOpenButtonWithPath();
}

void SpotlightCellView::mouseMoveEvent(QMouseEvent* event)
{
    // A row refilled under a resting pointer has its button hidden and gets no new enter event, so
    // the next move shows it again.
    showOpenButtonWithPath();
    TableCellViewWithTracking::mouseMoveEvent(event);
}

void SpotlightCellView::mouseExited(QEvent*)
{
    if (!m_path.isEmpty())
        m_openButton->hide();
}

void SpotlightCellView::prepareForReuse()
{
    // The path stays as it was; the next user of the cell has to set its own.
    TableCellViewWithTracking::prepareForReuse();
    m_openButton->hide();
}

void SpotlightCellView::openButtonPressed()
{
    if (!m_path.isEmpty())
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(m_path) });
}
