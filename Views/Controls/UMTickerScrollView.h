#pragma once

#include "Platform/UI/Clock.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/ParagraphStyle.h"

#include <QLabel>
#include <QPointer>

#include <memory>

// A one-line label that shows a long text truncated (at its head unless
// set otherwise) and, while the pointer rests on it in the key window,
// scrolls the whole text back and forth: half a second after the pointer
// enters, one point every 0.025 s, from its end towards its start and back,
// two points past each end. The wheel scrolls whatever holds the label.
// Its timers run on the shared clock.
class UMTickerScrollView : public QWidget {
    Q_OBJECT
public:
    static constexpr double StartDelay = 0.5;
    static constexpr double TickInterval = 0.025;

    explicit UMTickerScrollView(QWidget* parent = nullptr);
    ~UMTickerScrollView() override;

    // Takes effect at the next text or stop.
    void setLineBreakMode(Platform::LineBreakMode mode) { m_lineBreakMode = mode; }
    void setStringValue(const QString& text);
    QString stringValue() const { return m_text; }
    // The text's own colour wins at the next setStringValue.
    void setTextColor(const Platform::Color& color);
    QLabel* textLabel() const { return m_textLabel; }
    void setTextLabel(QLabel* label);

    void createTrackingArea();
    void updateTrackingAreas();
    void prepareForReuse();
    // Event may be none.
    void mouseEntered(QEvent* event);
    void mouseExited(QEvent* event);

    void startAnimationWithText(const QString& text);
    void updateTextLabelSize();
    void setInitialPosition();
    void beginAnimation();
    void tick();
    void stopAnimation();

    // Where the text is scrolled to: the x of the visible part of the label.
    double scrollPosition() const { return m_scrollX; }
    bool isAnimating() const { return bool(m_scrollTimer); }
    float currentX() const { return m_currentX; }
    static Platform::Color textColor();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void scrollTo(double x);
    void showTruncated();
    double textWidth() const;

    std::shared_ptr<Platform::Timer> m_scrollTimer;
    std::shared_ptr<Platform::Timer> m_delayedStart;
    float m_currentX = 0;
    float m_shiftForX = 0;
    Platform::Color m_color;
    Platform::LineBreakMode m_lineBreakMode = Platform::LineBreakMode::TruncatingHead;
    QPointer<QLabel> m_textLabel;
    QString m_text;
    double m_scrollX = 0;
};
