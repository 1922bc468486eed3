#pragma once

#include "Views/Details/SelectedFilesVCPresenterController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// Slides the review screen in over the applications screen of the main
// window (down from above, 0.4 s), hides the category switch while the
// review is shown, and slides it up and away when the review closes, then
// has the applications screen remove it. Owns nothing; every reference is
// weak. The slide starts once the review shows its list (a turn of the
// main loop after the review was made, for a long list); made through
// make_shared.
class SelectedFilesVCPresenterFromApp : public SelectedFilesVCPresenterController,
                                        public std::enable_shared_from_this<SelectedFilesVCPresenterFromApp> {
public:
    static constexpr double SlideDuration = 0.4;

    SelectedFilesVCPresenterFromApp() = default;

    ApplicationsVC* controller() const override { return m_controller; }
    void setController(ApplicationsVC* controller);
    QWidget* viewToHide() const { return m_viewToHide; }
    void setViewToHide(QWidget* view) { m_viewToHide = view; }
    QWidget* selectedFilesVC() const { return m_selectedFilesVC; }
    void setSelectedFilesVC(QWidget* review) { m_selectedFilesVC = review; }
    bool isAnimating() const { return m_isAnimating; }
    bool isReadyToWork() const override { return !m_isAnimating; }

    // The completion hears true once the review is in place, false at once
    // when a slide runs already.
    void showAnimated(bool animated, std::function<void(bool)> completion);
    void processCloseActionWithCompletion(std::function<void()> completion) override;

private:
    QWidget* categorySwitchView() const;
    void slideIn(bool animated, std::function<void(bool)> completion);
    void slide(const QPoint& to, double seconds, std::function<void()> done);

    QPointer<ApplicationsVC> m_controller;
    QPointer<QWidget> m_viewToHide;
    QPointer<QWidget> m_selectedFilesVC;
    bool m_isAnimating = false;
};
