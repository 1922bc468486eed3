#pragma once

#include "Platform/UI/Widgets/OutlineView.h"
#include "Platform/UI/Widgets/TableRowView.h"

#include <QLabel>
#include <QSet>

#include <memory>
#include <vector>

namespace ViewsTestSupport {

// A small model for outline tests: named nodes, some of them group rows.
struct SampleNode {
    QString name;
    bool group = false;
    std::vector<std::shared_ptr<SampleNode>> children;
};

// Groups of `perGroup` leaves each, every group a group row with its leaves
// below it.
std::vector<std::shared_ptr<SampleNode>> sampleGroups(int groups, int perGroup);

// Data source and delegate over sample nodes: a label cell per row, made
// through the outline's pool ("Cell" and "GroupCell"), group rows 24 high,
// other rows 22; counts what it was asked.
class SampleTreeController : public Platform::OutlineViewDataSource, public Platform::OutlineViewDelegate {
public:
    explicit SampleTreeController(Platform::OutlineView& outline);
    ~SampleTreeController() override;

    std::vector<std::shared_ptr<SampleNode>> roots;
    QSet<QString> refusedExpansion;
    QSet<QString> refusedCollapse;
    QSet<QString> unselectable;
    QStringList didExpand;
    QStringList didCollapse;
    int selectionChanges = 0;
    // Cells asked for (a cell for each row laid out).
    int cellRequests = 0;

    static std::shared_ptr<SampleNode> nodeOf(const Platform::OutlineItem& item);
    std::shared_ptr<SampleNode> find(const QString& name) const;
    Platform::OutlineItem itemNamed(const QString& name) const;

    qsizetype numberOfChildrenOfItem(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    Platform::OutlineItem childOfItem(
        Platform::OutlineView&, qsizetype index, const Platform::OutlineItem& item) override;
    bool isItemExpandable(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    QWidget* viewForTableColumn(
        Platform::OutlineView&, const QString& column, const Platform::OutlineItem& item) override;
    double heightOfRowByItem(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    bool isGroupItem(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    bool shouldSelectItem(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    bool shouldExpandItem(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    bool shouldCollapseItem(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    void itemDidExpand(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    void itemDidCollapse(Platform::OutlineView&, const Platform::OutlineItem& item) override;
    void selectionDidChange(Platform::OutlineView&) override;

private:
    Platform::OutlineView& m_outline;
};

} // namespace ViewsTestSupport
