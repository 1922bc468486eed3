/*
 * Sets up a text browser that only displays text and reports link clicks, leaving the reaction to
 * whoever listens.
 */
#include "Views/Controls/UneditableTextView.h"

UneditableTextView::UneditableTextView(QWidget* parent)
    : QTextBrowser(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Must follow setReadOnly(), which sets interaction flags of its own that allow selecting.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt's default margin would add to LineFragmentPadding.
    document()->setDocumentMargin(0);
}
