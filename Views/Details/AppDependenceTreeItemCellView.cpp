#include "Views/Details/AppDependenceTreeItemCellView.h"

#include "Core/ValueTracker.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/TrackedValueListener.h"

AppDependenceTreeItemCellView::AppDependenceTreeItemCellView(QWidget* parent)
    : TreeItemCellView(parent)
{
}

void AppDependenceTreeItemCellView::awakeFromNib()
{
    TreeItemCellView::awakeFromNib();
    if (m_listener)
        return;
    m_listener = TrackedValueListener::forWidget(
        this, [](AppDependenceTreeItemCellView& cell, double value) { cell.onValueTrackerDidChangeValue(value); });
    AppDependenciesVC::openButtonTrailingToCellTracker()->registerListener(m_listener);
}

void AppDependenceTreeItemCellView::onValueTrackerDidChangeValue(double value)
{
    m_questionButtonTrailingToSuperView = value;
    layoutSubviews();
}
