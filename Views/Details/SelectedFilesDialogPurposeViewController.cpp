/*
 * Fills and lays out the review's header: a marked-up title on the left, the size text on the
 * right and a spinner between them. awakeFromNib makes the children once, and setDisplayInfo may
 * come before or after it, since both end in updateView, which does nothing until it has data and
 * views. Each update closes with a layout, because the width of the size text decides where the
 * spinner stands and where the title ends.
 */
#include "Views/Details/SelectedFilesDialogPurposeViewController.h"

#include "Core/NSStringFileSize.h"
#include "Model/Removal/PurposeViewData.h"
#include "Platform/UI/ParagraphStyle.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/SelectedFilesDialogPurposeView.h"
#include "Views/Details/SpinningProgressIndicator.h"

#include <QLabel>

namespace {

constexpr int SideMargin = 20;
constexpr int SpinnerSide = 16;
constexpr int Spacing = 10;

MarkupTextBridge titleBridge()
{
    MarkupTextBridge bridge;
    const QString all = MarkupTextBridge::DefaultTag();
    Platform::ParagraphStyle style = Platform::ParagraphStyle::defaultParagraphStyle();
    style.alignment = Platform::TextAlignment::Left;
    style.lineBreakMode = Platform::LineBreakMode::TruncatingMiddle;
    bridge.setParagraphStyle(style, all);
    bridge.setForegroundColor(NSColorExtra::selectedFilesCellTextColor(), all);
    bridge.setFont(
        FontsFactory::fontWithName(FontName::system, SelectedFilesDialogPurposeViewController::TitleFontSize), all);
    // The b tag gets a font only; the colour and the paragraph style are given under the default
    // tag alone.
    bridge.setFont(
        FontsFactory::fontWithName(FontName::boldSystem, SelectedFilesDialogPurposeViewController::TitleFontSize),
        QStringLiteral("b"));
    return bridge;
}

} // namespace

SelectedFilesDialogPurposeViewController::SelectedFilesDialogPurposeViewController(QWidget* parent)
    : QWidget(parent)
{
}

void SelectedFilesDialogPurposeViewController::awakeFromNib()
{
    // A second call would lay another set of children over the first.
    if (isViewLoaded())
        return;
    auto* view = new SelectedFilesDialogPurposeView(this);
    view->setObjectName(QStringLiteral("SelectedFilesDialogPurposeView"));
    m_purposeTitle = new AttributedTextField(view);
    m_selectedSizeLabel = DependenciesCellParts::makeLabel(
        view, FontName::openSansSemibold, 14, NSColorExtra::selectedFilesCellTextColor().toQColor());
    m_selectedSizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selectedSizeProgressCalculation = new SpinningProgressIndicator(view, SpinnerSide);
    m_selectedSizeProgressCalculation->hide();
    layoutSubviews();
    updateView();
}

void SelectedFilesDialogPurposeViewController::setDisplayInfo(std::shared_ptr<PurposeViewData> displayInfo)
{
    m_displayInfo = std::move(displayInfo);
    updateView();
}

void SelectedFilesDialogPurposeViewController::updateView()
{
    if (!m_displayInfo || !isViewLoaded())
        return;
    m_purposeTitle->setAttributedStringValue(titleBridge().convertString(m_displayInfo->purposeText()));
    const auto size = m_displayInfo->selectedSize();
    // A size that is not known gives an empty label, not a zero.
    m_selectedSizeLabel->setText(size ? NSStringFileSize::convertToStringFromFileSize(*size) : QString());
    const bool calculated = m_displayInfo->isSizeCalculated();
    // Acts only when the state changes. isHidden tells whether the spinner itself was hidden, not
    // whether it can be seen, so the test also holds while the screen is not showing.
    if (m_selectedSizeProgressCalculation->isHidden() && !calculated) {
        m_selectedSizeProgressCalculation->show();
        m_selectedSizeProgressCalculation->startAnimation();
    } else if (!m_selectedSizeProgressCalculation->isHidden() && calculated) {
        m_selectedSizeProgressCalculation->hide();
        m_selectedSizeProgressCalculation->stopAnimation();
    }
    layoutSubviews();
}

void SelectedFilesDialogPurposeViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SelectedFilesDialogPurposeViewController::layoutSubviews()
{
    if (!isViewLoaded())
        return;
    auto* view = m_purposeTitle->parentWidget();
    view->setGeometry(rect());
    const int h = height();
    const int sizeWidth = m_selectedSizeLabel->sizeHint().width();
    // Laid out from the right. At width 600 with a size text of 80: the text starts at 600 - 20 -
    // 80 = 500, the spinner at 474, and the title runs from 20 to 464. The spinner's place is kept
    // even while it is hidden.
    const int sizeX = width() - SideMargin - sizeWidth;
    // The children start at y 1, below the line the strip draws along its top.
    m_selectedSizeLabel->setGeometry(sizeX, 1, sizeWidth, h - 1);
    m_selectedSizeProgressCalculation->setGeometry(
        sizeX - Spacing - SpinnerSide, 1 + (h - 1 - SpinnerSide) / 2, SpinnerSide, SpinnerSide);
    const int titleRight = m_selectedSizeProgressCalculation->x() - Spacing;
    m_purposeTitle->setGeometry(SideMargin, 1, std::max(0, titleRight - SideMargin), h - 1);
}
