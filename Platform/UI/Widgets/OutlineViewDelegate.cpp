/*
 * Fallback answers for an outline's delegate, so that a screen overrides just the questions it
 * cares about. Left alone, they allow every selection, expansion and collapse, treat no item as a
 * group, and leave views and heights to the outline. The notifications do nothing, so an override
 * has no base behaviour to call.
 */
#include "Platform/UI/Widgets/OutlineViewDelegate.h"

namespace Platform {

QWidget* OutlineViewDelegate::viewForTableColumn(OutlineView&, const QString&, const OutlineItem&)
{
    return nullptr;
}

TableRowView* OutlineViewDelegate::rowViewForItem(OutlineView&, const OutlineItem&)
{
    return nullptr;
}

double OutlineViewDelegate::heightOfRowByItem(OutlineView&, const OutlineItem&)
{
    // Zero would be a height of its own, so "no opinion" has to be a negative number.
    return -1;
}

bool OutlineViewDelegate::isGroupItem(OutlineView&, const OutlineItem&)
{
    return false;
}

bool OutlineViewDelegate::shouldSelectItem(OutlineView&, const OutlineItem&)
{
    return true;
}

bool OutlineViewDelegate::shouldExpandItem(OutlineView&, const OutlineItem&)
{
    return true;
}

bool OutlineViewDelegate::shouldCollapseItem(OutlineView&, const OutlineItem&)
{
    return true;
}

void OutlineViewDelegate::itemWillExpand(OutlineView&, const OutlineItem&) { }
void OutlineViewDelegate::itemDidExpand(OutlineView&, const OutlineItem&) { }
void OutlineViewDelegate::itemWillCollapse(OutlineView&, const OutlineItem&) { }
void OutlineViewDelegate::itemDidCollapse(OutlineView&, const OutlineItem&) { }
void OutlineViewDelegate::selectionIsChanging(OutlineView&) { }
void OutlineViewDelegate::selectionDidChange(OutlineView&) { }
void OutlineViewDelegate::didAddRowView(OutlineView&, TableRowView&, qsizetype) { }
void OutlineViewDelegate::didRemoveRowView(OutlineView&, TableRowView&, qsizetype) { }

} // namespace Platform
