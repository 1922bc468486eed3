/*
 * Shows a dashed frame with a picture and a wrapped text centred in it as one block. The
 * constructor creates the three children and records the picture's size, from which resizeEvent
 * works out their positions each time.
 */
#include "Views/Dialogs/DragAndDropToUninstallOverlayView.h"

#include "Platform/UI/Image.h"
#include "Views/Controls/DashedBorderedView.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Main/ApplicationsVC.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

#include <algorithm>

namespace {

// The text's box has this height however long the text is, and the whole of it counts when the
// block is centred.
constexpr int TextHeight = 70;
constexpr int TextWidth = 620;
constexpr int IconToText = 22;

} // namespace

DragAndDropToUninstallOverlayView::DragAndDropToUninstallOverlayView(QWidget* parent)
    : BriskoBaseOverlayView(parent)
    , m_dashedBorderedView(new DashedBorderedView(this))
    , m_iconView(new QLabel(this))
    , m_descriptionLabel(new QLabel(this))
{
    const Platform::Image image = Platform::Image::named(QStringLiteral("icon_drop_big"));
    m_iconSize = image.size().toSize();
    m_iconView->setPixmap(image.pixmap(image.size(), 2.0));
    m_descriptionLabel->setFont(NSFontOpenSans::openSansWithSize(17));
    m_descriptionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* shadow = new QGraphicsDropShadowEffect(m_descriptionLabel);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 170));
    m_descriptionLabel->setGraphicsEffect(shadow);
    // Mouse events pass through these children to whatever lies under them. The casts give the
    // list a single element type, as the pointers differ in class.
    for (QWidget* child : { static_cast<QWidget*>(m_dashedBorderedView), static_cast<QWidget*>(m_iconView),
             static_cast<QWidget*>(m_descriptionLabel) })
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DragAndDropToUninstallOverlayView::resizeEvent(QResizeEvent* event)
{
    BriskoBaseOverlayView::resizeEvent(event);
    const int w = width();
    // The side margins are 28, while the top and bottom ones add the height of the tool bar or
    // bottom bar.
    const QRect frame = rect().adjusted(FrameInset, ApplicationsVC::kToolBarHeight + FrameInset, -FrameInset,
        -(ApplicationsVC::kBottomBarHeight + FrameInset));
    m_dashedBorderedView->setGeometry(frame);
    const int blockHeight = m_iconSize.height() + IconToText + TextHeight;
    // For a frame at 100 that is 500 high and a picture 128 high, the block is 128 + 22 + 70 =
    // 220, so the picture starts at 240 and the text at 390. A frame shorter than the block makes
    // the difference negative, and the block then overhangs at both ends.
    const int top = frame.top() + (frame.height() - blockHeight) / 2;
    m_iconView->setGeometry((w - m_iconSize.width()) / 2, top, m_iconSize.width(), m_iconSize.height());
    // Views from 732 wide give the full 620. One 700 wide gives 700 - 112 = 588, and a very narrow
    // one gives 0.
    const int textWidth = std::min(TextWidth, std::max(0, w - 4 * FrameInset));
    m_descriptionLabel->setGeometry((w - textWidth) / 2, top + m_iconSize.height() + IconToText, textWidth, TextHeight);
}
