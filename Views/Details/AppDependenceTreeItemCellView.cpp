/*
 * Ties a tree item cell to the outline's shared tracker, so that its trailing button moves with
 * the column.
 */
#include "Views/Details/AppDependenceTreeItemCellView.h"

#include "Views/Details/AppDependenciesVC.h"

AppDependenceTreeItemCellView::AppDependenceTreeItemCellView(QWidget* parent)
    : TreeItemCellView(parent)
{
}

void AppDependenceTreeItemCellView::awakeFromNib()
{
    TreeItemCellView::awakeFromNib();
    followTrailingTracker(AppDependenciesVC::openButtonTrailingToCellTracker());
}

void AppDependenceTreeItemCellView::onValueTrackerDidChangeValue(double value)
{
    // Stored before the layout, which gets the distance through openButtonTrailing().
    m_questionButtonTrailingToSuperView = value;
    layoutSubviews();
}
