#pragma once

#include <QRectF>
#include <QWidget>

#include <optional>

// A placeholder a slide of the guided tour places over any view of the
// window. Its frame is held the way four layout constraints hold it: the
// distance of its left edge and of its bottom edge from its parent's, its
// width and its height, so it keeps to the parent's bottom when the parent
// is resized. A constraint the slide's layout does not give is never set.
// It draws nothing and takes no clicks.
class FrameSettableOverlayView : public QWidget {
    Q_OBJECT
public:
    explicit FrameSettableOverlayView(QWidget* parent = nullptr);

    // The slide's layout: the constants of the constraints it has.
    void setConstraints(std::optional<double> left, std::optional<double> bottom, std::optional<double> width,
        std::optional<double> height);
    std::optional<double> leftConstraint() const { return m_left; }
    std::optional<double> bottomConstraint() const { return m_bottom; }
    std::optional<double> widthConstraint() const { return m_width; }
    std::optional<double> heightConstraint() const { return m_height; }

    // The frame in the parent's coordinates; each part only where its
    // constraint exists.
    void setConstrainedFrame(const QRectF& frame);
    // Over the view: its bounds in this view's parent. Nothing without a
    // view or a parent.
    void setConstrainedFrameToView(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyConstraints();
    void watchParent();

    std::optional<double> m_left;
    std::optional<double> m_bottom;
    std::optional<double> m_width;
    std::optional<double> m_height;
    QWidget* m_watchedParent = nullptr;
};
