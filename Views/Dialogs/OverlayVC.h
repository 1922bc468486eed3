#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class OverlayVC;
class QWidget;

// Told when an overlay comes up over a window and when it has gone.
class OverlayVCDelegate {
public:
    virtual ~OverlayVCDelegate() = default;
    virtual void overlayVCWillBeShown(OverlayVC* /*overlay*/) { }
    virtual void overlayVCWasClosed(OverlayVC* /*overlay*/) { }
};

// A page laid over the whole content of a window (a page of the guided
// tour): it covers the window until it is clicked, Escape is pressed, or
// any overlay is told to close. Main thread only.
class OverlayVC : public QObject {
    Q_OBJECT
public:
    static inline const QString kCloseOverlayNotificationName = QStringLiteral("OVL:closeOverlayNotification");
    static constexpr double kAnimationDuration = 0.3;

    ~OverlayVC() override;

    // Closes every overlay that is open.
    static void postCloseOverlayNotification();

    // Over the window that holds the view; nothing without one.
    void showOverlayOnWindowContainedView(QWidget* view, bool animated);
    void closeOverlay();
    // On screen, over its window.
    bool isVisibleForUser() const;
    void setDelegate(OverlayVCDelegate* delegate) { m_delegate = delegate; }
    QWidget* overlayView() const { return m_view; }

protected:
    OverlayVC();
    // The page's view, made once, the first time the overlay is shown.
    virtual QWidget* viewFactoryMethod() = 0;
    // Once the view is made.
    virtual void awakeFromNib() { }
    // Records where the page's highlights stand in the window; by default
    // the page highlights nothing.
    virtual void resetOverlayKeyFrames() { }

public:
    // Makes the page's view now, if not yet.
    void loadView();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window;
    OverlayVCDelegate* m_delegate = nullptr;
    bool m_visible = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
