/*
 * Computes frames while children are being added and changes the container's set of children only
 * in applyToContainer(). The free rectangle is the shared state: stackView() cuts a strip off it,
 * and fillRemainingSpaceWithView() uses what is left. The size is read once, in the constructor,
 * so a resized container needs a new layout object.
 */
#include "Views/Controls/ViewFillLayout.h"

#include "Platform/UI/CoordinateConversion.h"

ViewFillLayout::ViewFillLayout(QWidget* container, bool flipped)
    : m_view(container)
    , m_flipped(flipped)
    , m_freeViewRect(container ? QRectF(QPointF(0, 0), QSizeF(container->size())) : QRectF())
    , m_containerHeight(m_freeViewRect.height())
{
}

void ViewFillLayout::insert(QWidget* child)
{
    // Listing a child once lets it be placed again, the last frame winning.
    if (child && !m_nextSubViews.contains(child))
        m_nextSubViews.append(child);
}

void ViewFillLayout::place(QWidget* child, const QRectF& macRect)
{
    // The free area's y grows from the stacking edge: the bottom unless the
    // container is flipped.
    const QRectF rect = m_flipped ? macRect : Platform::CoordinateConversion::fromBottomUp(macRect, m_containerHeight);
    child->setGeometry(rect.toRect());
}

void ViewFillLayout::stackView(QWidget* child)
{
    if (child)
        stackView(child, child->height());
}

void ViewFillLayout::stackView(QWidget* child, double height)
{
    if (!child)
        return;
    place(child, QRectF(m_freeViewRect.x(), m_freeViewRect.y(), m_freeViewRect.width(), height));
    insert(child);
    // QRectF::setY() moves one edge and keeps the opposite one, so the height shrinks too:
    // stacking 40 in a free height of 300 leaves y at 40 and 260 free.
    m_freeViewRect.setY(m_freeViewRect.y() + height);
}

void ViewFillLayout::fillRemainingSpaceWithView(QWidget* child)
{
    if (!child)
        return;
    // The free area is not reduced here, so this belongs after all stacking; a child stacked later
    // would overlap this one.
    place(child, m_freeViewRect);
    insert(child);
}

QList<QWidget*> ViewFillLayout::nextSubViews() const
{
    QList<QWidget*> views;
    for (const QPointer<QWidget>& view : m_nextSubViews) {
        // The list holds weak pointers, so a child deleted since it was added is skipped.
        if (view)
            views << view;
    }
    return views;
}

void ViewFillLayout::applyToContainer()
{
    if (!m_view)
        return;
    const QList<QWidget*> keep = nextSubViews();
    // Children that are no longer wanted leave the container; whoever made
    // them keeps them.
    for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!keep.contains(child))
            child->setParent(nullptr);
    }
    for (QWidget* child : keep) {
        if (child->parentWidget() != m_view)
            child->setParent(m_view);
        // Qt hides a widget when its parent changes, so a newly adopted child has to be shown
        // again.
        child->show();
    }
}
