/*
 * Presents a flat list of rows through the outline's item interface. The nested adapter is both
 * data source and delegate of the base class: it turns each item into its row index and passes the
 * question to the table's own data source or delegate. Those two pointers are looked up at each
 * call, so they may be set or replaced after construction, and while one is null the adapter
 * answers with a default.
 */
#include "Platform/UI/Widgets/TableView.h"

namespace Platform {

QWidget* TableViewDelegate::viewForTableColumn(TableView&, const QString&, qsizetype)
{
    return nullptr;
}

TableRowView* TableViewDelegate::rowViewForRow(TableView&, qsizetype)
{
    return nullptr;
}

// The adapter gives the same -1 when the table has no delegate, so a delegate that doesn't
// override this changes nothing.
double TableViewDelegate::heightOfRow(TableView&, qsizetype)
{
    return -1;
}

bool TableViewDelegate::isGroupRow(TableView&, qsizetype)
{
    return false;
}

bool TableViewDelegate::shouldSelectRow(TableView&, qsizetype)
{
    return true;
}

void TableViewDelegate::selectionIsChanging(TableView&) { }
void TableViewDelegate::selectionDidChange(TableView&) { }

// Answers the outline's questions with the table's rows.
class TableView::Adapter : public OutlineViewDataSource, public OutlineViewDelegate {
public:
    explicit Adapter(TableView& table)
        : m_table(table)
    {
    }

    qsizetype numberOfChildrenOfItem(OutlineView&, const OutlineItem& item) override
    {
        // Only the null item, the root, has children. Any row answers 0, which keeps the tree one
        // level deep.
        return item.isNull() && m_table.m_tableDataSource ? m_table.m_tableDataSource->numberOfRowsInTableView(m_table)
                                                          : 0;
    }
    OutlineItem childOfItem(OutlineView&, qsizetype index, const OutlineItem&) override
    {
        // The parent needs no check, as only the root reports children. The index becomes the item
        // itself and comes back through item.index() in the calls below.
        return OutlineItem::ofIndex(index);
    }
    bool isItemExpandable(OutlineView&, const OutlineItem&) override { return false; }

    QWidget* viewForTableColumn(OutlineView&, const QString& column, const OutlineItem& item) override
    {
        return delegate() ? delegate()->viewForTableColumn(m_table, column, item.index()) : nullptr;
    }
    TableRowView* rowViewForItem(OutlineView&, const OutlineItem& item) override
    {
        return delegate() ? delegate()->rowViewForRow(m_table, item.index()) : nullptr;
    }
    double heightOfRowByItem(OutlineView&, const OutlineItem& item) override
    {
        return delegate() ? delegate()->heightOfRow(m_table, item.index()) : -1;
    }
    bool isGroupItem(OutlineView&, const OutlineItem& item) override
    {
        return delegate() && delegate()->isGroupRow(m_table, item.index());
    }
    bool shouldSelectItem(OutlineView&, const OutlineItem& item) override
    {
        // Without a delegate each row can be selected, as with the delegate's own default.
        return !delegate() || delegate()->shouldSelectRow(m_table, item.index());
    }
    void selectionIsChanging(OutlineView&) override
    {
        if (delegate())
            delegate()->selectionIsChanging(m_table);
    }
    void selectionDidChange(OutlineView&) override
    {
        if (delegate())
            delegate()->selectionDidChange(m_table);
    }

private:
    TableViewDelegate* delegate() const { return m_table.m_tableDelegate; }
    TableView& m_table;
};

TableView::TableView(QWidget* parent)
    : OutlineView(parent)
    , m_adapter(std::make_unique<Adapter>(*this))
{
    // Done in the body, when the table's two pointers are already initialised to null, so a
    // question the base class asks at once finds valid members.
    setDataSource(m_adapter.get());
    setDelegate(m_adapter.get());
    // Flat rows have nothing to expand, so no width goes to triangles or indentation.
    setOutlineCellWidth(0);
    setIndentationPerLevel(0);
}

TableView::~TableView()
{
    // m_adapter is destroyed before the base class destructor runs; clearing both pointers first
    // keeps OutlineView from calling a dead adapter.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

} // namespace Platform
