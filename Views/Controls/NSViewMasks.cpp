#include "Views/Controls/NSViewMasks.h"

#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include <cmath>

namespace {

const char* const MaskProperty = "briskoAutoresizingMask";
const char* const FollowerProperty = "briskoAutoresizingFollower";

// Resizes the children that carry a mask when their parent is resized on
// screen. Qt tells a hidden widget of its resizes only once it is shown,
// without the old size: what is laid out before showing stays as it is.
class ParentResizeFollower : public QObject {
public:
    explicit ParentResizeFollower(QWidget* parent)
        : QObject(parent)
    {
        parent->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        auto* parent = static_cast<QWidget*>(watched);
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (!resize->oldSize().isValid())
            return false;
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow() || !child->property(MaskProperty).isValid())
                continue;
            child->setGeometry(NSViewMasks::resizedFrame(
                child->geometry(), NSViewMasks::autoresizingMask(*child), resize->oldSize(), resize->size()));
        }
        return false;
    }
};

// Shares a change of length among the flexible parts, by their sizes
// (equally when all are 0). Answers the changes of the three parts.
void share(double delta, const double sizes[3], const bool flexible[3], double changes[3])
{
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        changes[i] = 0;
        if (flexible[i]) {
            total += std::max(0.0, sizes[i]);
            ++count;
        }
    }
    if (count == 0)
        return;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i])
            changes[i] = total > 0 ? delta * std::max(0.0, sizes[i]) / total : delta / count;
    }
}

} // namespace

unsigned NSViewMasks::autoresizingMask(const QWidget& view)
{
    return view.property(MaskProperty).toUInt();
}

void NSViewMasks::setAutoresizingMask(QWidget& view, unsigned mask)
{
    view.setProperty(MaskProperty, mask);
    QWidget* parent = view.parentWidget();
    if (parent && !parent->property(FollowerProperty).toBool()) {
        parent->setProperty(FollowerProperty, true);
        new ParentResizeFollower(parent);
    }
}

void NSViewMasks::setAutoresizingBit(QWidget& view, unsigned bits, bool value)
{
    const unsigned mask = autoresizingMask(view);
    setAutoresizingMask(view, value ? mask | bits : mask & ~bits);
}

void NSViewMasks::applyAllMasks(QWidget& view)
{
    fixLeftEdge(view, true);
    fixRightEdge(view, true);
    fixTopEdge(view, true);
    fixBottomEdge(view, true);
    fixWidth(view, false);
    fixHeight(view, false);
}

void NSViewMasks::removeAllMasks(QWidget& view)
{
    fixLeftEdge(view, false);
    fixRightEdge(view, false);
    fixTopEdge(view, false);
    fixBottomEdge(view, false);
    fixWidth(view, true);
    fixHeight(view, true);
}

QRect NSViewMasks::resizedFrame(const QRect& frame, unsigned mask, const QSize& oldParent, const QSize& newParent)
{
    const double xs[3]
        = { double(frame.x()), double(frame.width()), double(oldParent.width() - frame.x() - frame.width()) };
    const bool xFlexible[3] = { (mask & MinXMargin) != 0, (mask & WidthSizable) != 0, (mask & MaxXMargin) != 0 };
    double dx[3];
    share(newParent.width() - oldParent.width(), xs, xFlexible, dx);
    // Top to bottom in Qt: top margin, height, bottom margin.
    const double ys[3]
        = { double(frame.y()), double(frame.height()), double(oldParent.height() - frame.y() - frame.height()) };
    const bool yFlexible[3] = { (mask & MaxYMargin) != 0, (mask & HeightSizable) != 0, (mask & MinYMargin) != 0 };
    double dy[3];
    share(newParent.height() - oldParent.height(), ys, yFlexible, dy);
    return { int(std::lround(xs[0] + dx[0])), int(std::lround(ys[0] + dy[0])), int(std::lround(xs[1] + dx[1])),
        int(std::lround(ys[1] + dy[1])) };
}
