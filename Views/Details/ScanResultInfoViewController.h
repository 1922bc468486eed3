#pragma once

#include "Views/Details/ScanResultInfoViewData.h"
#include "Views/Details/SummaryScanInfoForGroupVC.h"

#include <QWidget>

#include <vector>

// Told which category a click on a tile of the summary asks for
// (0 applications, 1 leftovers, 2 extensions).
class ScanResultInfoViewDelegate {
public:
    virtual ~ScanResultInfoViewDelegate() = default;
    virtual void onScanResultInfoViewSelectedForShowScreenState(unsigned screenState) = 0;
};

// The summary of the last scan: three tiles stacked in one view, for the
// applications, the extensions and the leftovers ("Remains") found, each
// with two counts, a total size and a spinner while sizes are still being
// worked out. Everything is recomputed from the models at each update.
class ScanResultInfoViewController : public QWidget, private SummaryScanInfoForGroupVCDelegate {
    Q_OBJECT

public:
    explicit ScanResultInfoViewController(QWidget* parent = nullptr);
    static ScanResultInfoViewController* create(QWidget* parent = nullptr);

    static constexpr qreal padding() { return 10; }
    static constexpr qreal paddingBetweenSums() { return 20; }
    static qreal contentHeight();
    static constexpr int contentWidth() { return 500; }

    void updateContent();
    // The numbers as the models give them now.
    static ScanResultInfoViewData computeData();
    // "−" for 0, otherwise the size in the file style of byte counts.
    static QString sizeText(uint64_t bytes);
    // The count with the user's grouping separators.
    static QString countText(int64_t count);

    ScanResultInfoViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScanResultInfoViewDelegate* delegate) { m_delegate = delegate; }
    // The view the guided tour highlights.
    QWidget* background() { return this; }
    bool pointingHandCursorEnabled() const;
    void setPointingHandCursorEnabled(bool enabled);

    SummaryScanInfoForGroupVC* applicationsSummary() const { return m_applicationsSummary; }
    SummaryScanInfoForGroupVC* extensionsSummary() const { return m_extensionsSummary; }
    SummaryScanInfoForGroupVC* remainsSummary() const { return m_remainsSummary; }
    const std::vector<SummaryScanInfoForGroupVC*>& allSummaries() const { return m_allSummaries; }

private:
    void onSummaryDidLayout(SummaryScanInfoForGroupVC* tile) override;
    void onSummaryClicked(SummaryScanInfoForGroupVC* tile) override;
    void layoutTiles();
    SummaryScanInfoForGroupVC* makeTile();

    SummaryScanInfoForGroupVC* m_applicationsSummary;
    SummaryScanInfoForGroupVC* m_extensionsSummary;
    SummaryScanInfoForGroupVC* m_remainsSummary;
    std::vector<SummaryScanInfoForGroupVC*> m_allSummaries;
    ScanResultInfoViewDelegate* m_delegate = nullptr;
    bool m_aligning = false;
};
