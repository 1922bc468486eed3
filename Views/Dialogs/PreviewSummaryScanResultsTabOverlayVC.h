#pragma once

#include "Views/Dialogs/BriskoBaseOverlayVC.h"
#include "Views/Dialogs/FrameSettableOverlayView.h"

#include <QLabel>

#include <functional>
#include <memory>

namespace Platform {
class Timer;
}

class ApplicationsVC;
class BriskoBaseOverlayView;
class HightlightRectangleOverlayView;
class OverlayPointingArrowView;
class OverlayTextField;
class ScanResultInfoViewController;

// The tour's slide on the scan-results summary. While the right-hand pane
// shows the summary, the slide lets it show through; otherwise it shows a
// copy of its own, refreshed every second, on a picture of the pane, and
// its arrow points at that copy. Live or copy is decided at every reset of
// the key frames, and when the pane turns to its empty-selection or
// no-results screen.
class PreviewSummaryScanResultsTabOverlayVC : public BriskoBaseOverlayVC {
    Q_OBJECT
public:
    static constexpr double kRefreshInterval = 1.0;
    static constexpr double kTextLineSpacing = 9;
    static constexpr int kSummaryWidth = 500;
    static constexpr int kSummaryHeight = 318;
    static constexpr int kSummaryBottomOffset = 38;
    static constexpr double kSummaryCornerRadius = 5;
    // The copy's area is this much less tall than the slide.
    static constexpr double kSubstituteHeightReduction = 76;

    // One placement of the arrow: whether it holds, and its constant.
    struct ArrowConstraint {
        bool active = false;
        double constant = 0;
    };

    PreviewSummaryScanResultsTabOverlayVC();
    ~PreviewSummaryScanResultsTabOverlayVC() override;

    ApplicationsVC* controller() const { return m_controller; }
    // Also makes the applications list the copy's delegate (none: none).
    void setController(ApplicationsVC* controller);
    using ShowResultsViewGettingBlock = std::function<QWidget*()>;
    void setShowResultsViewGettingBlock(ShowResultsViewGettingBlock block) { m_showResultsViewGettingBlock = block; }

    BriskoBaseOverlayView* overlayView() const { return m_overlayView; }
    HightlightRectangleOverlayView* baseRectangleView() const { return m_baseRectangleView; }
    QWidget* internalScanResultsBg() const { return m_internalScanResultsBg; }
    QLabel* scanBGView() const { return m_scanBGView; }
    ScanResultInfoViewController* scanResultsController() const { return m_scanResultsController; }
    OverlayTextField* previewSummaryTextField() const { return m_previewSummaryTextField; }
    OverlayTextField* scanResultsTextField() const { return m_scanResultsTextField; }
    OverlayPointingArrowView* arrow() const { return m_arrow; }
    // Whether the live summary shows through now.
    bool isLive() const;
    const ArrowConstraint& arrowtrailingConstraintToTheView() const { return m_arrowtrailingConstraintToTheView; }
    const ArrowConstraint& arrowConstraintToTheView() const { return m_arrowConstraintToTheView; }
    const ArrowConstraint& arrowTrailingConstraintToTheFakeView() const
    {
        return m_arrowTrailingConstraintToTheFakeView;
    }
    const ArrowConstraint& arrowToFakeViewVerticalConstraint() const { return m_arrowToFakeViewVerticalConstraint; }

protected:
    OverlayView* viewFactoryMethod() override;
    void resetOverlayKeyFrames() override;

private:
    void awakeFromNib();
    void embedSummary();
    void refreshCycle();
    void setLive(bool live);
    void layoutSubstitute();
    void layoutArrowAndText();

    QPointer<ApplicationsVC> m_controller;
    ShowResultsViewGettingBlock m_showResultsViewGettingBlock;
    BriskoBaseOverlayView* m_overlayView;
    HightlightRectangleOverlayView* m_baseRectangleView;
    FrameSettableOverlayView* m_internalScanResultsBg;
    QLabel* m_scanBGView;
    ScanResultInfoViewController* m_scanResultsController;
    OverlayTextField* m_previewSummaryTextField;
    OverlayTextField* m_scanResultsTextField;
    OverlayPointingArrowView* m_arrow;
    ArrowConstraint m_arrowtrailingConstraintToTheView;
    ArrowConstraint m_arrowConstraintToTheView;
    ArrowConstraint m_arrowTrailingConstraintToTheFakeView;
    ArrowConstraint m_arrowToFakeViewVerticalConstraint;
    std::shared_ptr<Platform::Timer> m_refreshTimer;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
