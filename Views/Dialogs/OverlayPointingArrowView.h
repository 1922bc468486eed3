#pragma once

#include "Views/Controls/BaseArrowView.h"

// An arrow of the guided tour's slides from one point of its parent to
// another (Qt coordinates of the parent), head at the second: the view
// takes the box around the line, wide enough for the arrow's image.
class OverlayPointingArrowView : public BaseArrowView {
    Q_OBJECT
public:
    explicit OverlayPointingArrowView(QWidget* parent = nullptr);

    void pointFrom(const QPointF& from, const QPointF& to);
    // The head, in the parent's coordinates.
    QPointF head() const { return m_to; }
    QPointF tail() const { return m_from; }

    QPointF startPoint() const override;
    QPointF endPoint() const override;

private:
    QPointF m_from;
    QPointF m_to;
};
