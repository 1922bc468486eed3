#pragma once

#include <QPointer>
#include <QWidget>

namespace Platform {

// A popover: a small window with an arrow that points at what it belongs
// to, placed beside a rectangle of a view or at a point of the screen. It
// closes when the user clicks elsewhere (transient, as the Mac's usual
// popovers) or when its content asks it to (Escape).
class Popover : public QWidget {
    Q_OBJECT
public:
    // The side of the anchor the popover stands on.
    enum class Edge { Above, Below, Left, Right };

    static constexpr int ArrowLength = 9;
    static constexpr int ArrowWidth = 18;
    static constexpr int CornerRadius = 6;

    explicit Popover(QWidget* parent = nullptr);

    // The content, drawn inside the popover's body; the popover owns it.
    void setContentView(QWidget* content);
    QWidget* contentView() const { return m_content; }
    // The body's size without the arrow, in points.
    void setContentSize(const QSize& size);
    QSize contentSize() const { return m_contentSize; }

    // Shows it beside the rectangle (in the view's coordinates), on the
    // preferred edge; the arrow points at the rectangle's middle.
    void showRelativeToRect(const QRect& rect, QWidget* view, Edge preferredEdge);
    // Shows it with the arrow's tip on the point of the screen.
    void showAtPoint(const QPoint& globalPoint, Edge edge);
    void performClose();
    bool isShown() const { return isVisible(); }
    Edge edge() const { return m_edge; }
    // The tip of the arrow, in the popover's coordinates.
    QPoint arrowTip() const;

    // The frame of a popover whose arrow tip is at the point (global).
    static QRect frameForArrowTip(const QPoint& tip, const QSize& contentSize, Edge edge);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect bodyRect() const;
    void layoutContent();

    QPointer<QWidget> m_content;
    QSize m_contentSize { 200, 80 };
    Edge m_edge = Edge::Below;
};

} // namespace Platform
