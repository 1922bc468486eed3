#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace Platform {
class Button;
} // namespace Platform

// A small balloon with one message near a point of the screen and a close
// button, for what the user must do by hand (a login item is removed in
// the system's settings). One shared balloon; it closes when the user
// clicks anywhere else, and a click on the control that opened it closes
// it rather than opening it again.
class AppGroupHelpWC : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 300;
    static constexpr int MinimumHeight = 64;
    // How long after a close the balloon still counts as shown.
    static constexpr int VisibilityGrace = 100;

    static AppGroupHelpWC* sharedController();
    // For tests that run many cases in one process: the balloon goes, and
    // the next use makes it anew, as the first one of a run does.
    static void forgetSharedForTesting();
    // The point is in global (top-down) coordinates; the balloon stands
    // above it, its right edge 35 points right of it. Nothing for an empty
    // message.
    static void showControllerAtPosition(const QPoint& point, const QString& message);
    void hideItself();
    void closeButtonPressed() { hideItself(); }

    bool isShownBalloon() const { return m_visible; }
    QLabel* messageLabel() const { return m_messageLabel; }
    Platform::Button* closeButton() const { return m_closeButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AppGroupHelpWC();
    void fadeIn();
    void placeAbove(const QPoint& point);

    QLabel* m_messageLabel = nullptr;
    Platform::Button* m_closeButton = nullptr;
    bool m_visible = false;
};
