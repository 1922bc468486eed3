#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class OverlayView;

// Asked to close the overlay a view belongs to.
class OverlayViewDelegate {
public:
    virtual ~OverlayViewDelegate() = default;
    virtual void overlayViewMustBeClosed(OverlayView* view) = 0;
};

// The dimming over a window: the whole view in the overlay colour inside a
// white frame line, with a soft-edged transparent hole over each rectangle
// it keeps (in its own coordinates, under a key). It swallows scrolling and
// handles single key presses (Return, Escape, Space, Right arrow close it);
// a view that must not handle keys passes them on to its parent.
class OverlayView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kShiftRadius = 6;
    static constexpr double kCornerRadius = 6;
    static constexpr double kBlurRadius = 5;
    static constexpr double kFrameLineWidth = 2;
    static constexpr double kDefaultMinOffsetFromBorder = 5;

    explicit OverlayView(QWidget* parent = nullptr);

    OverlayViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(OverlayViewDelegate* delegate) { m_delegate = delegate; }
    bool shouldKeyEventsBeHandled() const { return m_shouldKeyEventsBeHandled; }
    void setShouldKeyEventsBeHandled(bool handled) { m_shouldKeyEventsBeHandled = handled; }

    // The rectangles of the holes, in the order they were first stored.
    const QList<QPair<QString, QRectF>>& rectsToHighlightDict() const { return m_rects; }
    virtual void setRect(const QRectF& rect, const QString& key);
    // The zero rectangle when none is stored under the key.
    QRectF rectForKey(const QString& key) const;
    // None when the stored rectangle is empty (or absent).
    std::optional<QRectF> storedRectForKey(const QString& key) const;
    void removeAllRectValues();
    virtual bool shouldHighlightRectForKey(const QString& key) const;

    double defaultMinOffestFromBorder() const { return kDefaultMinOffsetFromBorder; }
    static QRectF getBiggerRectFrom(const QRectF& rect, double shiftRadius);
    // The rectangle kept at least `minOffset` inside a view of that size.
    static QRectF safeRectWithRect(const QRectF& rect, const QSizeF& viewSize, double minOffset);
    // Where the holes are cut: each rectangle grown and kept inside the
    // view, before the soft edge.
    QList<QRectF> holeRects() const;

    // The colour of the dimming and its white frame line.
    static QColor dimmingColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // One key press of one character, its UTF-16 code (arrows as the Mac's
    // function-key characters).
    virtual void keyPressedWithCharacter(char16_t character);
    // The rectangles that become holes, before they are grown.
    virtual QList<QRectF> rectsToCut() const;
    // Marks the dimming for drawing anew, as a change of a hole needs.
    void holesChanged();

private:
    QImage dimmingImage() const;

    QList<QPair<QString, QRectF>> m_rects;
    OverlayViewDelegate* m_delegate = nullptr;
    bool m_shouldKeyEventsBeHandled = true;
    mutable QImage m_cache;
    mutable QList<QRectF> m_cachedHoles;
};
