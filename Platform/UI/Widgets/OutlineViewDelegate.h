#pragma once

#include "Platform/UI/OutlineItem.h"

#include <QString>

class QWidget;

namespace Platform {

class OutlineView;
class TableRowView;

// Where an outline's items come from. The null item is the root.
class OutlineViewDataSource {
public:
    virtual ~OutlineViewDataSource() = default;
    virtual qsizetype numberOfChildrenOfItem(OutlineView& outline, const OutlineItem& item) = 0;
    virtual OutlineItem childOfItem(OutlineView& outline, qsizetype index, const OutlineItem& item) = 0;
    virtual bool isItemExpandable(OutlineView& outline, const OutlineItem& item) = 0;
};

// What the screen decides about its rows. Every operation has a default.
class OutlineViewDelegate {
public:
    virtual ~OutlineViewDelegate() = default;

    // The cell of a column (an empty identifier: the whole of a group
    // row); none leaves the place empty. Usually made with
    // OutlineView::makeViewWithIdentifier, so that cells are reused.
    virtual QWidget* viewForTableColumn(OutlineView& outline, const QString& columnIdentifier, const OutlineItem& item);
    // The row view; none gives a plain TableRowView.
    virtual TableRowView* rowViewForItem(OutlineView& outline, const OutlineItem& item);
    // In points; a negative value means the outline's row height.
    virtual double heightOfRowByItem(OutlineView& outline, const OutlineItem& item);
    virtual bool isGroupItem(OutlineView& outline, const OutlineItem& item);
    virtual bool shouldSelectItem(OutlineView& outline, const OutlineItem& item);
    virtual bool shouldExpandItem(OutlineView& outline, const OutlineItem& item);
    virtual bool shouldCollapseItem(OutlineView& outline, const OutlineItem& item);
    virtual void itemWillExpand(OutlineView& outline, const OutlineItem& item);
    virtual void itemDidExpand(OutlineView& outline, const OutlineItem& item);
    virtual void itemWillCollapse(OutlineView& outline, const OutlineItem& item);
    virtual void itemDidCollapse(OutlineView& outline, const OutlineItem& item);
    virtual void selectionIsChanging(OutlineView& outline);
    virtual void selectionDidChange(OutlineView& outline);
    // A row view was placed on screen, or taken off it into the pool.
    virtual void didAddRowView(OutlineView& outline, TableRowView& rowView, qsizetype row);
    virtual void didRemoveRowView(OutlineView& outline, TableRowView& rowView, qsizetype row);
};

} // namespace Platform
