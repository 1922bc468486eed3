/*
 * Builds a horizontal splitter whose handle paints itself as one solid line; Qt calls
 * createHandle() as panes are added.
 */
#include "Views/Main/SplitViewWithDivider.h"

#include "Views/Main/MainWindowStyle.h"

#include <QPainter>

namespace {

class DividerHandle : public QSplitterHandle {
public:
    DividerHandle(Qt::Orientation orientation, QSplitter* parent)
        : QSplitterHandle(orientation, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), MainWindowStyle::applicationsSeparatorColor());
    }
};

} // namespace

SplitViewWithDivider::SplitViewWithDivider(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(1);
    // Dragging the divider stops at a pane's minimum size instead of folding the pane away.
    setChildrenCollapsible(false);
}

QSplitterHandle* SplitViewWithDivider::createHandle()
{
    return new DividerHandle(orientation(), this);
}
