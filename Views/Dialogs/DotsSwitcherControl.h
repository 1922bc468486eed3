#pragma once

#include "Platform/UI/Image.h"

#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class ButtonWithTrackingArea;
class DotsSwitcherControl;
class AttributedTextField;

// Told what the user did with the page dots.
class DotsSwitcherControlDelegate {
public:
    virtual ~DotsSwitcherControlDelegate() = default;
    virtual void dotsSwitcherDidPressClose(DotsSwitcherControl* control) = 0;
    virtual void dotsSwitcherDidChangeSelectedIndex(DotsSwitcherControl* control) = 0;
    virtual void dotsSwitcherDidRequestNextAfterLast(DotsSwitcherControl* control) = 0;
};

// The page dots of a multi-page overlay, laid over its whole area: a white
// strip of dots centred on the bottom edge (the page shown in blue), the
// hint on switching slides at the bottom left, and a close button in a
// white quarter circle at the top right. Every left click on the overlay
// arrives here: on a dot it shows that page, elsewhere the next one (past
// the last, the overlay closes). Right clicks are swallowed.
class DotsSwitcherControl : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLabelDefaultOffset = 10;
    static constexpr double kCornerCircleDiameter = 130;

    explicit DotsSwitcherControl(QWidget* parent = nullptr);

    DotsSwitcherControlDelegate* delegate() const { return m_delegate; }
    void setDelegate(DotsSwitcherControlDelegate* delegate) { m_delegate = delegate; }
    int subItemsCount() const { return m_subItemsCount; }
    void setSubItemsCount(int count) { m_subItemsCount = count; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    QSizeF pointSize() const { return m_pointSize; }
    double distanceBetweenPoints() const { return m_distanceBetweenPoints; }
    QMarginsF pointsEdgeInset() const { return m_pointsEdgeInset; }

    // The strip and the dots, in the control's coordinates; none before the
    // first layout.
    std::optional<QRectF> progressRect() const { return m_progressRect; }
    std::optional<QList<QRectF>> dotsPathsRectsArray() const { return m_dotsPathsRectsArray; }
    // The widest the hint may be: half the control less half the strip and
    // twice the offset.
    double labelMaximumWidth() const;
    ButtonWithTrackingArea* closeButton() const { return m_closeButton; }
    AttributedTextField* hintLabel() const { return m_hintLabel; }

    void layoutDots();
    void selectNextOrFinish();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double stripWidth() const;
    void placeCloseButtonAndHint();
    void closeButtonSelector();

    DotsSwitcherControlDelegate* m_delegate = nullptr;
    std::optional<QRectF> m_progressRect;
    std::optional<QList<QRectF>> m_dotsPathsRectsArray;
    int m_subItemsCount = 0;
    QSizeF m_pointSize { 12, 12 };
    double m_distanceBetweenPoints = 8;
    QMarginsF m_pointsEdgeInset { 10, 10, 10, 10 };
    int m_selectedIndex = 0;
    Platform::Image m_blueImage;
    Platform::Image m_grayImage;
    ButtonWithTrackingArea* m_closeButton = nullptr;
    AttributedTextField* m_hintLabel = nullptr;
};
