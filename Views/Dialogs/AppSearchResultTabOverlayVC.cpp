/*
 * Lays out the slide that explains the service files list and the Remove button. The constructor
 * makes all parts and fills in the texts, while their places follow from the two target views
 * given through the setters. Each reset of the key frames first fits the highlight and the pane
 * area to those views, and layoutTexts then places captions and arrows from the resulting
 * geometry.
 */
#include "Views/Dialogs/AppSearchResultTabOverlayVC.h"

#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/FrameSettableOverlayView.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/OverlayPointingArrowView.h"
#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Texts/OverlayLocalizable.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTitleTop = 60;
constexpr double kRemoveArrowLength = 80;
// Where the rows' checkboxes stand in the pane.
constexpr double kCheckboxColumn = 40;

} // namespace

// Members are initialised in the order of their declaration: the overlay view comes before the
// parts made in it, and the pane area before its own arrow and texts.
AppSearchResultTabOverlayVC::AppSearchResultTabOverlayVC()
    : m_overlayView(OverlaySlideParts::makeSlideView())
    , m_removeButtonHightlightArea(OverlaySlideParts::makeHighlight(m_overlayView))
    , m_rightPanelArea(new FrameSettableOverlayView(m_overlayView))
    , m_removeArrow(OverlaySlideParts::makeArrow(m_overlayView))
    , m_selectArrow(OverlaySlideParts::makeArrow(m_rightPanelArea))
    , m_selectUnneededField(OverlaySlideParts::makeText(m_rightPanelArea, 20, Platform::TextAlignment::Center))
    , m_removeTitleLabel(OverlaySlideParts::makeText(m_overlayView, OverlaySlideParts::kCaptionSize))
    , m_serviceFilesListTitle(OverlaySlideParts::makeTitle(m_rightPanelArea))
{
    m_rightPanelArea->setConstraints(0, 0, 0, 0);
    view();
    awakeFromNib();
}

// Hands out the view made in the constructor; no second one is built.
OverlayView* AppSearchResultTabOverlayVC::viewFactoryMethod()
{
    return m_overlayView;
}

void AppSearchResultTabOverlayVC::awakeFromNib()
{
    m_removeTitleLabel->setStringValue(OverlayLocalizable::appSearchResultRemoveFiles());
    m_selectUnneededField->setStringValue(OverlayLocalizable::appSearchResultSelectUnneeded());
    m_serviceFilesListTitle->setStringValue(OverlayLocalizable::appSearchResultServiceFilesListTitle());
}

// The order matters: layoutTexts reads the size of the pane area and the geometry of the
// highlight, so both must be fitted first.
void AppSearchResultTabOverlayVC::resetOverlayKeyFrames()
{
    BriskoBaseOverlayVC::resetOverlayKeyFrames();
    m_removeButtonHightlightArea->setConstrainedFrameToView(m_removeButton);
    m_rightPanelArea->setConstrainedFrameToView(m_rightPanelView);
    layoutTexts();
}

void AppSearchResultTabOverlayVC::layoutTexts()
{
    // Inside the pane: its title at the top, the invitation in the middle
    // with an arrow to the checkboxes of the rows.
    const QRectF pane(QPointF(0, 0), QSizeF(m_rightPanelArea->size()));
    // Widths and heights are used for centring below, so the texts are sized before they are
    // moved.
    for (OverlayTextField* text : { m_serviceFilesListTitle, m_selectUnneededField })
        OverlaySlideParts::sizeToFit(text);
    m_serviceFilesListTitle->move(
        int(std::lround(pane.center().x() - m_serviceFilesListTitle->width() / 2.0)), int(kTitleTop));
    // In a pane of 600 by 400, a text of 300 by 30 gets its top left corner at (150, 185). The
    // arrow then starts left of the text at its bottom edge, y = 215, and ends at (40, 285).
    const QPointF selectTop(pane.center().x() - m_selectUnneededField->width() / 2.0,
        std::round(pane.center().y() - m_selectUnneededField->height() / 2.0));
    m_selectUnneededField->move(selectTop.toPoint());
    const QPointF tail(selectTop.x() - OverlaySlideParts::kTextGap, selectTop.y() + m_selectUnneededField->height());
    m_selectArrow->pointFrom(tail, QPointF(kCheckboxColumn, tail.y() + 70));

    // Above the Remove button, its caption ending at the button's right
    // edge, and an arrow down to it.
    const QRectF remove(m_removeButtonHightlightArea->geometry());
    OverlaySlideParts::sizeToFit(m_removeTitleLabel);
    // Worked out from the button upwards: the head lies a gap above the button, the tail 80 above
    // the head, and the caption ends a text gap above the tail.
    const QPointF head(std::round(remove.center().x()), remove.top() - OverlaySlideParts::kArrowGap);
    const QPointF from(head.x(), head.y() - kRemoveArrowLength);
    m_removeArrow->pointFrom(from, head);
    // Keeps the caption at least 20 from the overlay's right edge: with an overlay 1000 wide and a
    // button ending at 990, it ends at 980.
    const double right = std::min(remove.right(), double(m_overlayView->width()) - 20);
    m_removeTitleLabel->move(int(std::lround(right - m_removeTitleLabel->width())),
        int(std::lround(from.y() - OverlaySlideParts::kTextGap - m_removeTitleLabel->height())));
}
