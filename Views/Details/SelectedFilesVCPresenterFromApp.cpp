/*
 * Runs the review's opening and closing slides around one flag, m_isAnimating. showAnimated raises
 * it, hides the category switch and waits until the review has something to show; slideIn then
 * moves the review to the top left corner and lowers the flag. Closing raises the flag again,
 * slides the review upwards, and a finish step removes it and brings the switch back. Both ways
 * share slide, which calls its callback when the movement has ended.
 */
#include "Views/Details/SelectedFilesVCPresenterFromApp.h"

#include "Platform/UI/AnimationDuration.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/ToolBarVC.h"

#include <QPropertyAnimation>

void SelectedFilesVCPresenterFromApp::setController(ApplicationsVC* controller)
{
    m_controller = controller;
}

// Null as soon as one link of the chain from the controller to the switch is missing, so callers
// test the result.
QWidget* SelectedFilesVCPresenterFromApp::categorySwitchView() const
{
    if (!m_controller || !m_controller->toolBarVC() || !m_controller->toolBarVC()->switchVC())
        return nullptr;
    return m_controller->toolBarVC()->switchVC()->view();
}

void SelectedFilesVCPresenterFromApp::slide(const QPoint& to, double seconds, std::function<void()> done)
{
    // No start value is set, so the slide begins wherever the review stands. The review is the
    // animation's parent and takes it along when destroyed; otherwise the animation deletes itself
    // once stopped.
    auto* animation = new QPropertyAnimation(m_selectedFilesVC, "pos", m_selectedFilesVC);
    animation->setDuration(Platform::AnimationDuration::milliseconds(seconds));
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QAbstractAnimation::finished, animation, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SelectedFilesVCPresenterFromApp::showAnimated(bool animated, std::function<void(bool)> completion)
{
    if (m_isAnimating || !m_selectedFilesVC) {
        if (completion)
            completion(false);
        return;
    }
    m_isAnimating = true;
    if (QWidget* switchView = categorySwitchView())
        switchView->hide();
    auto* review = qobject_cast<SelectedFilesVC*>(m_selectedFilesVC.data());
    // A widget that is not a SelectedFilesVC has no first state to wait for and slides in at once.
    if (!review) {
        slideIn(animated, std::move(completion));
        return;
    }
    // The waiting callback must not keep the presenter alive. If the presenter is gone by then,
    // the completion hears false.
    const std::weak_ptr<SelectedFilesVCPresenterFromApp> weak = weak_from_this();
    review->whenFirstStateShown([weak, animated, completion] {
        if (const auto presenter = weak.lock())
            presenter->slideIn(animated, completion);
        else if (completion)
            completion(false);
    });
}

void SelectedFilesVCPresenterFromApp::slideIn(bool animated, std::function<void(bool)> completion)
{
    // The review may have been destroyed during the wait; the flag is lowered so that a later
    // showing is not refused.
    if (!m_selectedFilesVC) {
        m_isAnimating = false;
        if (completion)
            completion(false);
        return;
    }
    m_selectedFilesVC->show();
    m_selectedFilesVC->update();
    slide(QPoint(0, 0), animated ? SlideDuration : 0, [this, completion] {
        m_isAnimating = false;
        if (m_selectedFilesVC)
            m_selectedFilesVC->update();
        // Hidden only now, because the view underneath stays visible while the review is still
        // moving over it.
        if (m_viewToHide)
            m_viewToHide->hide();
        if (completion)
            completion(true);
    });
}

void SelectedFilesVCPresenterFromApp::processCloseActionWithCompletion(std::function<void()> completion)
{
    m_isAnimating = true;
    if (m_viewToHide)
        m_viewToHide->show();
    auto finish = [this, completion] {
        m_isAnimating = false;
        if (m_selectedFilesVC)
            m_selectedFilesVC->hide();
        // Removing the review may release this presenter: nothing of it is
        // touched afterwards.
        const QPointer<ApplicationsVC> controller = m_controller;
        // Looked up before the controller removes the review, since m_controller may not be read
        // after that call.
        const QPointer<QWidget> switchView = categorySwitchView();
        if (controller)
            controller->hideAndRemoveSelectedViewForced(true);
        if (switchView)
            switchView->show();
        if (completion)
            completion();
    };
    // With no review there is nothing to slide, and the finish step runs before this call returns.
    if (!m_selectedFilesVC) {
        finish();
        return;
    }
    // Up and out of the clipping container, by the review's own height.
    slide(QPoint(0, -m_selectedFilesVC->height()), SlideDuration, finish);
}
