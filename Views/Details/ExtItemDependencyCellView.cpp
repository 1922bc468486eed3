/*
 * Follows a shared tracker and lays the cell out again with each value it reports.
 */
#include "Views/Details/ExtItemDependencyCellView.h"

#include "Views/Details/AppDepExtensionsVC.h"

ExtItemDependencyCellView::ExtItemDependencyCellView(QWidget* parent)
    : TreeItemCellView(parent)
{
}

void ExtItemDependencyCellView::awakeFromNib()
{
    TreeItemCellView::awakeFromNib();
    followTrailingTracker(AppDepExtensionsVC::openButtonTrailingToCellTracker());
}

void ExtItemDependencyCellView::onValueTrackerDidChangeValue(double value)
{
    // Stored before the layout, so that openButtonTrailing() already returns the new value.
    m_openButtonTrailingToSuperView = value;
    layoutSubviews();
}
