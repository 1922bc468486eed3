#pragma once

#include "Platform/UI/Widgets/OutlineView.h"

namespace Platform {

class TableView;

// The rows of a plain table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual qsizetype numberOfRowsInTableView(TableView& table) = 0;
};

// What the screen decides about a table's rows; every operation has a
// default.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual QWidget* viewForTableColumn(TableView& table, const QString& columnIdentifier, qsizetype row);
    virtual TableRowView* rowViewForRow(TableView& table, qsizetype row);
    virtual double heightOfRow(TableView& table, qsizetype row);
    virtual bool isGroupRow(TableView& table, qsizetype row);
    virtual bool shouldSelectRow(TableView& table, qsizetype row);
    virtual void selectionIsChanging(TableView& table);
    virtual void selectionDidChange(TableView& table);
};

// The outline with flat rows: row i is the item OutlineItem::ofIndex(i).
class TableView : public OutlineView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setTableDataSource(TableViewDataSource* dataSource) { m_tableDataSource = dataSource; }
    void setTableDelegate(TableViewDelegate* delegate) { m_tableDelegate = delegate; }

private:
    class Adapter;
    std::unique_ptr<Adapter> m_adapter;
    TableViewDataSource* m_tableDataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
};

} // namespace Platform
