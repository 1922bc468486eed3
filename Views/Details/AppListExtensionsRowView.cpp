/*
 * Adds nothing to its base class beyond passing on the parent.
 */
#include "Views/Details/AppListExtensionsRowView.h"

AppListExtensionsRowView::AppListExtensionsRowView(QWidget* parent)
    : GenericExtensionsRowView(parent)
{
}
