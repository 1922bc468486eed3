#pragma once

#include "Model/Removal/RemoveDisplayItemsContainer.h"
#include "Platform/UI/Widgets/OutlineViewDelegate.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class SelectedFilesDataDisplayControllerDelegate;
class SelectedFilesGroups;
class SelectedFilesVCRowData;

namespace Platform {
class OutlineView;
} // namespace Platform

// A group name row of the review list.
struct SelectedFilesGroupName {
    QString name;
};

// The review list: turns the rows of the screen's removal job into group
// rows, one row per top-level display item (a snapshot), and below them an
// application's related items and the files inside a folder. Rows are
// rebuilt from scratch on every displayGroups; nothing can be selected.
// The status button of a row that failed opens a hint explaining why.
// Main thread only.
class SelectedFilesDataDisplayController : public QObject,
                                           public RemoveDisplayItemsContainer,
                                           public Platform::OutlineViewDataSource,
                                           public Platform::OutlineViewDelegate {
    Q_OBJECT
public:
    using Row = Platform::OutlineItem;
    static inline const QString GroupCell = QStringLiteral("GroupCell");
    static inline const QString AppWithItemsCell = QStringLiteral("AppWithItemsCell");
    static inline const QString MainCell = QStringLiteral("MainCell");
    static inline const QString TreeItemCell = QStringLiteral("TreeItemCell");
    static inline const QString GroupRow = QStringLiteral("GroupRow");
    static inline const QString NotGroupRow = QStringLiteral("NotGroupRow");
    static inline const QString TreeItemRow = QStringLiteral("TreeItemRow");

    SelectedFilesDataDisplayController(
        Platform::OutlineView* outlineView, SelectedFilesDataDisplayControllerDelegate* delegate);
    ~SelectedFilesDataDisplayController() override;

    Platform::OutlineView* outlineView() const { return m_outlineView; }
    // Group names and row snapshots, in order.
    const std::vector<Row>& datasOfRows() const { return m_datasOfRows; }

    void displayGroups(SelectedFilesGroups& groups);
    void clearFileGroups() { m_datasOfRows.clear(); }
    void addFileGroupWithName(const QString& name, const Items& items) override;
    void addFileGroupItems(const Items& items) override;
    void expandFirstItemIfOnlyOneVisible();
    void tryToShowErrorHintAboveFirstErrorRow();
    void showErrorWindow(QWidget* statusButton);
    bool isNextItemGroupForRow(qsizetype row) const;

    // Data source.
    qsizetype numberOfChildrenOfItem(Platform::OutlineView& outline, const Row& item) override;
    Row childOfItem(Platform::OutlineView& outline, qsizetype index, const Row& item) override;
    bool isItemExpandable(Platform::OutlineView& outline, const Row& item) override;
    // Delegate.
    QWidget* viewForTableColumn(Platform::OutlineView& outline, const QString& column, const Row& item) override;
    Platform::TableRowView* rowViewForItem(Platform::OutlineView& outline, const Row& item) override;
    double heightOfRowByItem(Platform::OutlineView& outline, const Row& item) override;
    bool isGroupItem(Platform::OutlineView& outline, const Row& item) override;
    bool shouldSelectItem(Platform::OutlineView&, const Row&) override { return false; }
    void itemDidExpand(Platform::OutlineView& outline, const Row& item) override;
    void itemDidCollapse(Platform::OutlineView& outline, const Row& item) override;
    void didAddRowView(Platform::OutlineView& outline, Platform::TableRowView& rowView, qsizetype row) override;

private:
    void registerCellNibs();
    QWidget* makeRowDataCell(Platform::OutlineView& outline, const Row& item, const SelectedFilesVCRowData& data);
    void updateRowsBeforeGroupRows();
    void setRowBeforeGroupRow(Platform::TableRowView& rowView, qsizetype row) const;

    QPointer<Platform::OutlineView> m_outlineView;
    SelectedFilesDataDisplayControllerDelegate* m_delegate = nullptr;
    std::vector<Row> m_datasOfRows;
};
