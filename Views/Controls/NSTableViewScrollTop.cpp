#include "Views/Controls/NSTableViewScrollTop.h"

#include "Platform/UI/Widgets/OutlineView.h"
#include "Platform/UI/Widgets/TableRowView.h"

void NSTableViewScrollTop::scrollToMakeRowVisibleAtTop(Platform::OutlineView& table, qsizetype row)
{
    const QRectF rect = table.rectOfRow(row);
    if (rect.isNull())
        return;
    double target = rect.top();
    if (table.floatsGroupRows()) {
        // The nearest group row at or above, among those that have a view
        // already (none is made for the search).
        for (qsizetype candidate = row; candidate >= 0; --candidate) {
            Platform::TableRowView* rowView = table.rowViewAtRow(candidate, false);
            if (rowView && rowView->isGroupRowStyle()) {
                target -= table.rectOfRow(candidate).height();
                break;
            }
        }
    }
    table.scrollToPoint(target);
}
