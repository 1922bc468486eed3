/*
 * Hands the parent widget on to GenericExtensionsRowView and adds nothing.
 */
#include "Views/Details/AppDepExtensionsRowView.h"

AppDepExtensionsRowView::AppDepExtensionsRowView(QWidget* parent)
    : GenericExtensionsRowView(parent)
{
}
