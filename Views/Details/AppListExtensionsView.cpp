/*
 * Hands the parent widget to BackView and adds no behaviour of its own.
 */
#include "Views/Details/AppListExtensionsView.h"

AppListExtensionsView::AppListExtensionsView(QWidget* parent)
    : BackView(parent)
{
}
