#pragma once

#include "Views/Controls/BaseArrowView.h"

// The guided tour's four arrow shapes, each keeping its line 5 points in
// from the bounds. Declared together: each only fixes its two points and
// its natural size.

// Right to left across the middle.
class ArrowLeftView : public BaseArrowView {
    Q_OBJECT
public:
    using BaseArrowView::BaseArrowView;
    QPointF startPoint() const override;
    QPointF endPoint() const override;
    QSizeF intrinsicContentSize() const override;
    const double padding = 5;
};

// Bottom to top through the middle.
class ArrowUpView : public BaseArrowView {
    Q_OBJECT
public:
    using BaseArrowView::BaseArrowView;
    QPointF startPoint() const override;
    QPointF endPoint() const override;
    QSizeF intrinsicContentSize() const override;
    const double padding = 5;
};

// Lower right to upper left.
class ArrowUpAndLeftView : public BaseArrowView {
    Q_OBJECT
public:
    using BaseArrowView::BaseArrowView;
    QPointF startPoint() const override;
    QPointF endPoint() const override;
    QSizeF intrinsicContentSize() const override;
    const double padding = 5;
};

// Lower right to upper left, both ends half the image's height further in,
// so the line is flatter than the diagonal.
class ArrowLeftLeftUpView : public BaseArrowView {
    Q_OBJECT
public:
    using BaseArrowView::BaseArrowView;
    QPointF startPoint() const override;
    QPointF endPoint() const override;
    QSizeF intrinsicContentSize() const override;
    const double padding = 5;
};
