/*
 * Strips the flag that refuses focus and lets both clicks and Tab focus the widget.
 */
#include "Views/Controls/NSWindowKeyMainAcceptable.h"

NSWindowKeyMainAcceptable::NSWindowKeyMainAcceptable(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags & ~Qt::WindowDoesNotAcceptFocus)
{
    setFocusPolicy(Qt::StrongFocus);
}
