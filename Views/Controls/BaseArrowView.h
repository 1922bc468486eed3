#pragma once

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

// A view that draws one stretched arrow ("overlay_stretch_arrow") from its
// start point to its end point, and nothing else. The base class runs
// corner to corner, from the lower left to the upper right; the subclasses
// fix other lines by the shape of their bounds. Points are the Mac's, y
// upwards from the bottom.
class BaseArrowView : public QWidget {
    Q_OBJECT
public:
    explicit BaseArrowView(QWidget* parent = nullptr);

    // The image's size, read once ((20, 20) without the image), or set.
    virtual QSizeF imageSize() const;
    virtual void setImageSize(const QSizeF& size) { m_imageSize = size; }
    virtual QPointF startPoint() const;
    virtual QPointF endPoint() const;
    virtual QString imageName() const { return QStringLiteral("overlay_stretch_arrow"); }
    virtual QSizeF intrinsicContentSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable std::optional<QSizeF> m_imageSize;
};
