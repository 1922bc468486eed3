#pragma once

#include "Views/Controls/DraggableWindow.h"

class QKeyEvent;

// What the main window tells its controller.
class MainWindowEvents {
public:
    virtual ~MainWindowEvents() = default;
    virtual void keyDown(QKeyEvent* event) = 0;
    virtual void cancelOperation() = 0;
    virtual void flagsChanged() = 0;
    virtual void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) = 0;
    virtual void windowDidEndLiveResize() = 0;
    virtual void windowDidChangeBackingProperties() = 0;
};

// The main window: titled, miniaturizable, its content reaching into the
// title bar (so frameless here, with the program's own title-bar buttons).
// A press on its background (any view that does not take the press itself
// or say it is no handle) moves it, a press near its edges resizes it.
class MainDraggableWindow : public DraggableWindow {
    Q_OBJECT

public:
    explicit MainDraggableWindow(MainWindowEvents* events);
    ~MainDraggableWindow() override;

    // Titled | miniaturizable | full-size content view.
    static constexpr unsigned kCustomStyleMask = 0x8005;

    // A window in full screen stays where it is.
    bool isMovable() const override;

    // The width of the band along the edges that resizes the window.
    static constexpr int kResizeMargin = 5;
    // Which edges a point of the window (in its own coordinates) resizes;
    // none in the middle or while the window cannot be resized.
    Qt::Edges resizeEdgesAt(const QPoint& point) const;

    // Posted when the window moved to a screen of another scale.
    static QString didChangeBackingPropertiesNotificationName()
    {
        return QStringLiteral("NSWindowDidChangeBackingPropertiesNotification");
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void liveResizeDidEnd() override;

private:
    bool isResizable() const;
    void updateCursorFor(const QPoint& windowPoint);

    MainWindowEvents* m_events;
    // A resize the window system took over.
    bool m_resizing = false;
    bool m_cursorOverridden = false;
    bool m_watchingScreen = false;
    qreal m_devicePixelRatio = 0;
};
