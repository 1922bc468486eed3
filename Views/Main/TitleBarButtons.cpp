/*
 * Places three small flat buttons in a row and gives each a hover tracker that holds its pictures.
 * Nothing here watches the window or the keyboard, so the owner calls setImages() again whenever
 * full screen or the Option key changes.
 */
#include "Views/Main/TitleBarButtons.h"

#include "Views/Main/HoverImageTracker.h"

#include <QToolButton>

namespace {

constexpr int kButtonSize = 14;
constexpr int kButtonsLeft = 13;
constexpr int kButtonsSpacing = 20;

QPoint buttonPosition(int index, int titleBarTop, int titleBarHeight)
{
    // In a 40-point title bar starting at 0 the buttons stand at x 13, 33 and 53, and at y (40 -
    // 14) / 2 = 13.
    return { kButtonsLeft + index * kButtonsSpacing, titleBarTop + (titleBarHeight - kButtonSize) / 2 };
}

QToolButton* titleBarButton(QWidget* parent, int index, int titleBarHeight)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    button->move(buttonPosition(index, 0, titleBarHeight));
    return button;
}

} // namespace

// Each tracker takes a finished button, so the buttons must be declared before the trackers in the
// class: members are initialised in that order.
TitleBarButtons::TitleBarButtons(QWidget* parent, int titleBarHeight)
    : quit(titleBarButton(parent, 0, titleBarHeight))
    , minimize(titleBarButton(parent, 1, titleBarHeight))
    , fullScreen(titleBarButton(parent, 2, titleBarHeight))
    , quitTracking(new HoverImageTracker(quit))
    , minimizeTracking(new HoverImageTracker(minimize))
    , fullScreenTracking(new HoverImageTracker(fullScreen))
    , m_titleBarHeight(titleBarHeight)
{
}

void TitleBarButtons::setTitleBarTop(int top)
{
    int index = 0;
    for (QToolButton* button : { quit, minimize, fullScreen })
        button->move(buttonPosition(index++, top, m_titleBarHeight));
}

void TitleBarButtons::setImages(bool inFullScreen, bool optionKeyHeld)
{
    quitTracking->setTrackingEnabled(true);
    quitTracking->setMainImage(QStringLiteral("btn_red"));
    quitTracking->setImage(QStringLiteral("btn_red"));
    quitTracking->setHoveredImage(QStringLiteral("btn_red_select"));

    minimizeTracking->setTrackingEnabled(true);
    minimizeTracking->setMainImage(QStringLiteral("btn_yellow"));
    minimizeTracking->setImage(QStringLiteral("btn_yellow"));
    minimizeTracking->setHoveredImage(QStringLiteral("btn_yellow_select"));

    fullScreenTracking->setTrackingEnabled(true);
    fullScreenTracking->setMainImage(QStringLiteral("btn_green"));
    // Full screen wins over Option: with both, the first test fails and the "-2" image is taken.
    const QString hovered = optionKeyHeld && !inFullScreen ? QStringLiteral("btn_green_select")
        : inFullScreen                                     ? QStringLiteral("btn_green_select-2")
                                                           : QStringLiteral("btn_green_select-1");
    fullScreenTracking->setHoveredImage(hovered);
    // The pointer may already rest on the button when Option goes down or up, so the picture shown
    // changes at once.
    fullScreenTracking->setImage(fullScreenTracking->hovered() ? hovered : QStringLiteral("btn_green"));

    minimizeTracking->setTrackingEnabled(!inFullScreen);
    minimize->setEnabled(!inFullScreen);
    fullScreen->setEnabled(true);
}

void TitleBarButtons::raise()
{
    for (QToolButton* button : { quit, minimize, fullScreen }) {
        // QWidget::setParent() hides a widget, so a button just given a new parent needs show() as
        // well.
        button->show();
        button->raise();
    }
}
