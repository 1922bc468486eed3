/*
 * Builds and paints the drop highlight: a translucent sheet carrying an icon, a dashed border and
 * a line of text. The constructor creates the children and records the icon's size, and
 * resizeEvent places them from that size whenever the sheet changes, so no layout object is
 * involved.
 */
#include "Views/Main/DropAppToUninstallViewInner.h"

#include "Platform/UI/Image.h"
#include "Views/Controls/DashedBorderedView.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Texts/DragAndDropLocalizable.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int IconAboveCentre = 30;
constexpr int TextHeight = 100;
constexpr int TextSideMargin = 128;

} // namespace

DropAppToUninstallViewInner::DropAppToUninstallViewInner(QWidget* parent)
    : QWidget(parent)
{
    // The highlight only decorates; clicks and pointer moves pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const Platform::Image image = Platform::Image::named(QStringLiteral("icon_drop_big"));
    m_iconSize = image.size().toSize();
    m_iconView = new QLabel(this);
    m_iconView->setPixmap(image.pixmap(image.size(), 2.0));
    m_dashedBorder = new DashedBorderedView(this);
    m_dashedBorder->borderColor = NSColorExtra::properColorWithRed(244 / 255.f, 245 / 255.f, 250 / 255.f, 1);
    m_textField = new QLabel(this);
    m_textField->setFont(NSFontOpenSans::openSansWithSize(19));
    m_textField->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_textField->setWordWrap(true);
    m_textField->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_textField->setText(DragAndDropLocalizable::autoAppearingOverlayWithAbleToRemoveApps(true));
}

void DropAppToUninstallViewInner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Measured from the bottom as the layout was drawn: the icon's bottom
    // half an icon below the centre plus 30, the text 2.5 icons lower.
    const int iconBottomUp = h / 2 - m_iconSize.height() / 2 + IconAboveCentre;
    m_iconView->setGeometry(
        (w - m_iconSize.width()) / 2, h - iconBottomUp - m_iconSize.height(), m_iconSize.width(), m_iconSize.height());
    m_dashedBorder->setGeometry(rect().adjusted(FrameInset, FrameInset, -FrameInset, -FrameInset));
    // With the same numbers this is 300 - 250 + 16 = 66, which puts the text's top at 600 - 66 -
    // 100 = 434. The width is held at zero for a sheet narrower than the two margins, 256.
    const int textBottomUp = int(h / 2.0 - 2.5 * m_iconSize.height() + 16);
    m_textField->setGeometry(
        TextSideMargin, h - textBottomUp - TextHeight, std::max(0, w - 2 * TextSideMargin), TextHeight);
}

void DropAppToUninstallViewInner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // White 0.2 at alpha 0.6: a dark translucent grey over the list.
    painter.fillRect(rect(), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.6f));
}
