#pragma once

#include "Views/Details/SummaryScanInfoForGroupVCDisplayData.h"
#include "Views/Details/SummaryScanInfoForGroupView.h"

class DashedLeftBorderView;
class QLabel;
class SpinningProgressIndicator;
class SummaryScanInfoForGroupVC;

class SummaryScanInfoForGroupVCDelegate {
public:
    virtual ~SummaryScanInfoForGroupVCDelegate() = default;
    virtual void onSummaryDidLayout(SummaryScanInfoForGroupVC* tile) = 0;
    virtual void onSummaryClicked(SummaryScanInfoForGroupVC* tile) = 0;
};

// One tile of the scan-results summary: an icon, the category with its
// count, a sub-count, the category's total size and a spinner while that
// size is still being worked out. It shows what its owner writes into its
// display data, and tells its delegate when it was laid out and clicked.
class SummaryScanInfoForGroupVC : public SummaryScanInfoForGroupView {
    Q_OBJECT

public:
    explicit SummaryScanInfoForGroupVC(QWidget* parent = nullptr);

    // The height its owner gives it.
    static constexpr qreal tileHeight() { return 86; }

    SummaryScanInfoForGroupVCDisplayData& displayData() { return m_displayData; }
    void setDelegate(SummaryScanInfoForGroupVCDelegate* delegate) { m_delegate = delegate; }
    // Copies the display data into the controls.
    void updateView();
    void categoryClick();

    // The left edge of the value column; writing moves it right only.
    qreal valuesMinX() const;
    void setValuesMinX(qreal x);

    bool pointingHandCursorEnabled() const { return cursorTrackingEnabled(); }
    void setPointingHandCursorEnabled(bool enabled) { setCursorTrackingEnabled(enabled); }

    QLabel* firstKeyLabel() const { return m_firstKeyLabel; }
    QLabel* firstValueLabel() const { return m_firstValueLabel; }
    QLabel* secondKeyLabel() const { return m_secondKeyLabel; }
    QLabel* secondValueLabel() const { return m_secondValueLabel; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QLabel* icon() const { return m_icon; }
    SpinningProgressIndicator* sizeProgressIndicator() const { return m_sizeProgressIndicator; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutControls();

    SpinningProgressIndicator* m_sizeProgressIndicator;
    QLabel* m_sizeLabel;
    QLabel* m_secondValueLabel;
    QLabel* m_secondKeyLabel;
    QLabel* m_firstValueLabel;
    QLabel* m_firstKeyLabel;
    QLabel* m_icon;
    DashedLeftBorderView* m_sizeSeparator;
    // The least left edge of the value column; only ever grows.
    qreal m_valuesMinXConstant = 0;
    SummaryScanInfoForGroupVCDelegate* m_delegate = nullptr;
    SummaryScanInfoForGroupVCDisplayData m_displayData;
};
