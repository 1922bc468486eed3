/*
 * Lays out a tour slide that either frames the live scan summary or shows a copy of it on a
 * picture, with a caption and an arrow pointing at whichever is shown. The constructor builds the
 * views, embeds the copy and starts its refresh cycle. A reset of the key frames places the base
 * rectangle where it can, then setLive() records the choice in the rectangle's highlight and runs
 * the layout. The substitute is placed before the arrow, because the arrow is aimed at the
 * picture's final position.
 */
#include "Views/Dialogs/PreviewSummaryScanResultsTabOverlayVC.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Clock.h"
#include "Platform/UI/Image.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/Details/ScanResultInfoViewController.h"
#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/FrameSettableOverlayView.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/OverlayPointingArrowView.h"
#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Texts/OverlayLocalizable.h"

#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kArrowLength = 80;
constexpr double kMinimumArrowLength = 40;
constexpr double kTextSize = 19;
constexpr double kMargin = 20;
constexpr double kTitleTop = 16;

} // namespace

// Members are initialised in the order the header declares them, so the slide view has to stay
// ahead of the views that take it as parent, and the picture label ahead of the title placed on
// it.
PreviewSummaryScanResultsTabOverlayVC::PreviewSummaryScanResultsTabOverlayVC()
    : m_overlayView(OverlaySlideParts::makeSlideView())
    , m_baseRectangleView(OverlaySlideParts::makeHighlight(m_overlayView))
    , m_internalScanResultsBg(new FrameSettableOverlayView(m_overlayView))
    , m_scanBGView(new QLabel(m_internalScanResultsBg))
    , m_scanResultsController(ScanResultInfoViewController::create())
    , m_previewSummaryTextField(OverlaySlideParts::makeText(m_overlayView, kTextSize, Platform::TextAlignment::Center))
    , m_scanResultsTextField(new OverlayTextField(
          FontsFactory::fontWithName(FontName::openSans, 22), Platform::TextAlignment::Center, m_scanBGView))
    , m_arrow(OverlaySlideParts::makeArrow(m_overlayView))
{
    m_internalScanResultsBg->setConstraints(0, 0, 0, 0);
    const Platform::Image picture = Platform::Image::named(QStringLiteral("overlay_scanresults_bg"));
    m_scanBGView->setPixmap(picture.pixmap(picture.size(), 2.0));
    // The label's size places both the summary and the title on it, so it must be set before
    // awakeFromNib().
    m_scanBGView->resize(picture.size().toSize());
    m_scanResultsTextField->setTextColor(NSColorExtra::welcomeTextColor());
    view();
    awakeFromNib();
}

PreviewSummaryScanResultsTabOverlayVC::~PreviewSummaryScanResultsTabOverlayVC()
{
    // Each run of refreshCycle() leaves a new timer pending, so the last one is cancelled here.
    if (m_refreshTimer)
        m_refreshTimer->invalidate();
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

OverlayView* PreviewSummaryScanResultsTabOverlayVC::viewFactoryMethod()
{
    return m_overlayView;
}

void PreviewSummaryScanResultsTabOverlayVC::setController(ApplicationsVC* controller)
{
    m_controller = controller;
    m_scanResultsController->setDelegate(controller ? controller->appsListVC() : nullptr);
}

void PreviewSummaryScanResultsTabOverlayVC::awakeFromNib()
{
    embedSummary();
    const QPointer<PreviewSummaryScanResultsTabOverlayVC> self(this);
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        AppDependenciesContainerController::showResultsViewStateChangedNotificationName(),
        [self](const Platform::Notification&) {
            if (self)
                self->resetOverlayKeyFrames();
        });
    m_previewSummaryTextField->setStringValue(OverlayLocalizable::previewSummary());
    m_scanResultsTextField->setStringValue(OverlayLocalizable::scanResultsTitle());
    m_previewSummaryTextField->applyLineSpacing(kTextLineSpacing, Platform::TextAlignment::Center);
    resetOverlayKeyFrames();
}

void PreviewSummaryScanResultsTabOverlayVC::embedSummary()
{
    m_scanResultsController->setPointingHandCursorEnabled(false);
    if (QWidget* summary = m_scanResultsController->background()) {
        // A picture of 560 by 400 would put the summary at 30, 44.
        summary->setParent(m_scanBGView);
        // Centred on the picture, its bottom 38 points above the picture's.
        summary->setGeometry((m_scanBGView->width() - kSummaryWidth) / 2,
            m_scanBGView->height() - kSummaryBottomOffset - kSummaryHeight, kSummaryWidth, kSummaryHeight);
        // A plain child widget paints no background of its own, so without this the picture would
        // show through.
        summary->setAutoFillBackground(true);
        QPalette palette = summary->palette();
        palette.setColor(QPalette::Window, Qt::white);
        summary->setPalette(palette);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, kSummaryWidth, kSummaryHeight), kSummaryCornerRadius, kSummaryCornerRadius);
        summary->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }
    refreshCycle();
}

// Each run arms the timer for the next one. A second call from elsewhere would start a second
// chain, and m_refreshTimer would hold only the newest timer.
void PreviewSummaryScanResultsTabOverlayVC::refreshCycle()
{
    if (!m_scanBGView->isHidden())
        m_scanResultsController->updateContent();
    const QPointer<PreviewSummaryScanResultsTabOverlayVC> self(this);
    m_refreshTimer = Platform::Clock::shared()->after(kRefreshInterval, [self] {
        if (self)
            self->refreshCycle();
    });
}

bool PreviewSummaryScanResultsTabOverlayVC::isLive() const
{
    return m_baseRectangleView->highlight();
}

void PreviewSummaryScanResultsTabOverlayVC::resetOverlayKeyFrames()
{
    BriskoBaseOverlayVC::resetOverlayKeyFrames();
    // With no block set, or a block that returns null, the slide falls back to the copy.
    QWidget* live = m_showResultsViewGettingBlock ? m_showResultsViewGettingBlock() : nullptr;
    if (live) {
        // The frame comes before setLive(), whose layout reads the rectangle's geometry.
        m_baseRectangleView->setConstrainedFrameToView(live);
        setLive(true);
        return;
    }
    if (QWidget* list = appsListView()) {
        const QPointF origin = m_overlayView->mapFromGlobal(list->mapToGlobal(QPointF(0, 0)));
        const double right = origin.x() + list->width();
        const double bottom = origin.y() + list->height();
        // From the list's right edge to the slide's, from the list's bottom
        // edge up to 76 points short of the slide's height.
        const double height = m_overlayView->height() - kSubstituteHeightReduction;
        // A list 300 wide at the slide's left edge, ending at 600 on a slide of 1000 by 600, gives
        // a rectangle at 300, 76, sized 700 by 524.
        m_baseRectangleView->setConstrainedFrame(
            QRectF(right, bottom - height, m_overlayView->width() - right, height));
    }
    // With no list the rectangle keeps its earlier frame.
    setLive(false);
}

void PreviewSummaryScanResultsTabOverlayVC::setLive(bool live)
{
    m_baseRectangleView->setHighlight(live);
    m_internalScanResultsBg->setHidden(live);
    m_arrowtrailingConstraintToTheView.active = live;
    m_arrowConstraintToTheView.active = live;
    m_arrowTrailingConstraintToTheFakeView.active = !live;
    m_arrowToFakeViewVerticalConstraint.active = !live;
    m_arrowtrailingConstraintToTheView.constant = 10;
    m_arrowTrailingConstraintToTheFakeView.constant = -4;
    m_arrowConstraintToTheView.constant = -30;
    m_arrowToFakeViewVerticalConstraint.constant = 0;
    layoutSubstitute();
    layoutArrowAndText();
}

void PreviewSummaryScanResultsTabOverlayVC::layoutSubstitute()
{
    const QRectF area(m_baseRectangleView->geometry());
    m_internalScanResultsBg->setConstrainedFrame(area);
    // An area narrower than the picture lets it overhang evenly on both sides, while one too low
    // keeps the picture's top in view and loses the bottom: with 300 points of height for a
    // picture of 400, the offset is 0, not -50.
    m_scanBGView->move(int((area.width() - m_scanBGView->width()) / 2),
        int(std::max(0.0, (area.height() - m_scanBGView->height()) / 2)));
    OverlaySlideParts::sizeToFit(m_scanResultsTextField);
    m_scanResultsTextField->move((m_scanBGView->width() - m_scanResultsTextField->width()) / 2, int(kTitleTop));
}

void PreviewSummaryScanResultsTabOverlayVC::layoutArrowAndText()
{
    // The arrow's head at the summary's leading edge (10 points before the
    // live one, 4 points into the copy), level with the summary's middle
    // (30 points higher for the live one).
    QRectF target(m_baseRectangleView->geometry());
    // The trailing constant is subtracted and the vertical one added: a live summary with its left
    // edge at 400 and its middle at 300 puts the head at 390, 270, a copy in the same place at
    // 404, 300.
    double trailing = target.left() - m_arrowtrailingConstraintToTheView.constant;
    double middle = target.center().y() + m_arrowConstraintToTheView.constant;
    if (m_arrowTrailingConstraintToTheFakeView.active) {
        // The picture's position is relative to its container, so it is mapped to the slide, where
        // the arrow is placed.
        target = QRectF(
            QPointF(m_internalScanResultsBg->mapTo(m_overlayView, m_scanBGView->pos())), QSizeF(m_scanBGView->size()));
        trailing = target.left() - m_arrowTrailingConstraintToTheFakeView.constant;
        middle = target.center().y() + m_arrowToFakeViewVerticalConstraint.constant;
    }
    // The text left of the arrow; a narrow window shortens the arrow first.
    OverlaySlideParts::sizeToFit(m_previewSummaryTextField);
    const QPointF head(std::round(trailing), std::round(middle));
    const double room = head.x() - kMargin - OverlaySlideParts::kTextGap - m_previewSummaryTextField->width();
    // Room of 120 gives an arrow of 80, room of 55 one of 55, and room of 10 one of 40.
    const QPointF tail(head.x() - std::clamp(room, kMinimumArrowLength, kArrowLength), head.y());
    m_arrow->pointFrom(tail, head);
    // In that last case the text would start at -10 and is held at the margin of 20.
    const double left = std::max(kMargin, tail.x() - OverlaySlideParts::kTextGap - m_previewSummaryTextField->width());
    m_previewSummaryTextField->move(
        int(std::lround(left)), int(std::lround(head.y() - m_previewSummaryTextField->height() / 2.0)));
}
