#pragma once

#include "Platform/UI/Widgets/Button.h"
#include "Views/Dialogs/WatcherOfferWindow.h"
#include "Views/Dialogs/WatcherOfferWindowDelegate.h"

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

class MarkupTextBridge;
class QVariantAnimation;
class WatcherOfferNoCustomButton;
class WatcherOfferYesCustomButton;

// The popover above the bottom bar's recommendation button: one of the
// recommendations the bottom bar holds (0 switch Trash watching on, 1
// remove the applications left in the Trash completely, 2 review the
// leftovers), or the suggestion to add the folder of running applications to
// the scan locations, with Yes, No and a close button. One shared popover;
// it fades in over 0.3 s, fades out over 0.2 s, and closes when it loses the
// focus. Showing it again while one is pending closes the pending one,
// answered "closed without an answer", and shows nothing new. Main thread.
class WatcherOfferWC : public QObject, public WatcherOfferWindowDelegate {
    Q_OBJECT
public:
    // The answers a completion receives.
    enum Response : int { ResponseYes = 0, ResponseNo = 1, ResponseClose = 2, ResponseClosedWithoutAnswer = 3 };
    using Completion = std::function<void(int response)>;

    static constexpr int Width = 380;
    static constexpr double FadeInDuration = 0.3;
    static constexpr double FadeOutDuration = 0.2;
    // Where the window stands from the point given: 10 to the left, its
    // lower edge 35 above.
    static constexpr int OffsetLeft = 10;
    static constexpr int OffsetUp = 35;
    static constexpr int BottomMarginWithoutNote = 19;

    static WatcherOfferWC& sharedController();
    // For tests that run many cases in one process: the popover goes with
    // its window and an answer still due, and the next use makes it anew,
    // as the first one of a run does.
    static void forgetSharedForTesting();
    ~WatcherOfferWC() override;

    // The point is the lower left corner of the recommendation button, in
    // global (top-down) coordinates. Type 0, 1 or 2, with what the
    // recommendations gave ("AppItemsInTrash", "TotalSize", "LeftoversSize").
    void showControllerAtPosition(const QPoint& point, int type, const QVariantMap& info);
    void showSuggestionToAddRunningAppFolderIntoLocationsAtPosition(
        const QPoint& point, qint64 appsCount, Completion completion);
    // Fades the window in, when it is not on screen already.
    void showControllerAtPosition(const QPoint& point);
    // The recommendation has been dealt with: the recommendations take note,
    // "HideRecommendationWithType" goes out, and the window fades out.
    void hideItself();
    // The note under the texts; hidden when empty.
    void displayInfoText(const QString& text);

    void yesButtonPressed();
    void noButtonPressed();
    void closeButtonPressed();
    void completedWithResponse(int response);

    void watcherOfferWindowShouldBeClosedAutomatically(WatcherOfferWindow& window) override;

    bool isVisible() const { return m_visible; }
    bool hasPendingCompletion() const { return bool(m_completionBlock); }
    WatcherOfferWindow* window() const { return m_window; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* subtitleLabel() const { return m_subtitleLabel; }
    QLabel* infoLabel() const { return m_infoLabel; }
    Platform::Button* yesButton() const;
    Platform::Button* noButton() const;
    Platform::Button* closeButton() const { return m_closeButton; }

private:
    WatcherOfferWC();
    void windowDidLoad();
    void setMarkedUpText(QLabel* label, const QString& markup);
    void setPlainText(QLabel* label, const QString& text);
    void showRecommTypeOne();
    void showRecommTypeTwo(const QVariantMap& info);
    void showRecommTypeThree(const QVariantMap& info);
    // Sizes the window to its texts and puts it at the point.
    void placeAtPosition(const QPoint& point);
    void layoutContent();

    QPointer<WatcherOfferWindow> m_window;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_subtitleLabel;
    QPointer<QLabel> m_infoLabel;
    QPointer<WatcherOfferNoCustomButton> m_noButton;
    QPointer<WatcherOfferYesCustomButton> m_yesButton;
    QPointer<Platform::Button> m_closeButton;
    QPointer<QVariantAnimation> m_fade;
    std::shared_ptr<MarkupTextBridge> m_markup;
    Completion m_completionBlock;
    bool m_visible = false;
    bool m_fadingOut = false;
};
