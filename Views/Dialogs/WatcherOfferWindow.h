#pragma once

#include <QWidget>

#include <memory>

class WatcherOfferWindowDelegate;

namespace Platform {
class Timer;
} // namespace Platform

// The window of the recommendation popover: a white body with rounded
// corners and an arrow from its lower edge towards the button it belongs
// to. It can take the focus, and once it loses it (the user clicked
// elsewhere) it closes at once and tells its delegate 0.1 seconds later.
class WatcherOfferWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int ArrowHeight = 9;
    static constexpr int ArrowHalfWidth = 9;
    // From the window's left edge to the arrow's tip.
    static constexpr int ArrowTipX = 26;
    static constexpr double DelayBeforeTellingTheDelegate = 0.1;

    explicit WatcherOfferWindow(QWidget* parent = nullptr);
    ~WatcherOfferWindow() override;

    // Held weakly: the delegate outlives the window or clears itself.
    void setWatcherOfferWindowDelegate(WatcherOfferWindowDelegate* delegate) { m_delegate = delegate; }
    WatcherOfferWindowDelegate* watcherOfferWindowDelegate() const { return m_delegate; }

    // The window stopped being the key (or main) window.
    void windowDidResignKey();
    void changeVisibility();

    // The area below the arrow's base, where the content lies.
    QRect bodyRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    WatcherOfferWindowDelegate* m_delegate = nullptr;
    std::shared_ptr<Platform::Timer> m_visibilityChange;
};
