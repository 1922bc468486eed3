#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

// A one-shot layout of a container: children of given heights are stacked
// from one edge of the free area, one child fills what is left, and
// applying makes exactly these children the container's. Stacking starts at
// the bottom edge (the Mac's default coordinates, y up), or at the top for a
// flipped container; frames are computed from the container's size at
// creation.
class ViewFillLayout {
public:
    explicit ViewFillLayout(QWidget* container, bool flipped = false);

    void stackView(QWidget* child);
    void stackView(QWidget* child, double height);
    void fillRemainingSpaceWithView(QWidget* child);
    void applyToContainer();

    // The free area in the Mac's terms: y from the stacking edge.
    const QRectF& freeViewRect() const { return m_freeViewRect; }
    QList<QWidget*> nextSubViews() const;

private:
    void insert(QWidget* child);
    void place(QWidget* child, const QRectF& macRect);

    QPointer<QWidget> m_view;
    bool m_flipped;
    QRectF m_freeViewRect;
    double m_containerHeight;
    QList<QPointer<QWidget>> m_nextSubViews;
};
