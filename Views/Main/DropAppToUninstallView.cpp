/*
 * Answers drags that reach the applications screen and fades a highlight in and out around them.
 * draggingEntered has the model judge the paths and keeps the accepted ones there;
 * performDragOperation later hands on exactly those, without reading the file names again. Both
 * ends of a drag, exit and drop, remove the highlight through disposeDragView.
 */
#include "Views/Main/DropAppToUninstallView.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/AnimationDuration.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/DropAppToUninstallViewInner.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {

bool dropsEnabled()
{
    AppDelegate* delegate = AppDelegate::shared();
    return delegate && delegate->dragAndDropManager().isEnabled();
}

} // namespace

DropAppToUninstallView::DropAppToUninstallView(const QRect& frame, ApplicationsVC* applicationsVC)
    : QWidget(applicationsVC)
    , m_applicationsVC(applicationsVC)
{
    setObjectName(QStringLiteral("DropAppToUninstallView"));
    setGeometry(frame);
    // Clicks and pointer moves reach the views below; drags reach the
    // screen, which passes them here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (applicationsVC)
        Platform::FileDropTarget::registerForDraggedFilenames(*applicationsVC, *this);
}

DropAppToUninstallView::~DropAppToUninstallView()
{
    // The guarded pointer is null once the screen is gone, so the target is unregistered only from
    // a living screen.
    if (m_applicationsVC)
        Platform::FileDropTarget::unregisterDraggedTypes(*m_applicationsVC);
}

Platform::DragOperation DropAppToUninstallView::draggingEntered(const Platform::DraggingInfo& info)
{
    // While drops are off the model is not consulted, so the order of the two tests saves looking
    // at the files at all.
    if (!dropsEnabled() || !m_model.setPaths(info.filenames))
        return Platform::DragOperation::None;
    // Under an overlay the drag is taken but shows nothing.
    if (!m_applicationsVC || !m_applicationsVC->isOverlayVisible())
        showDragView();
    return Platform::DragOperation::Copy;
}

void DropAppToUninstallView::draggingExited()
{
    disposeDragView();
}

bool DropAppToUninstallView::performDragOperation(const Platform::DraggingInfo&)
{
    disposeDragView();
    m_model.uninstallCollectedPaths();
    return true;
}

QRect DropAppToUninstallView::boostedFrame() const
{
    // Half of the boost goes to each side, which keeps the centre: 1000 by 600 gives dx 10 and dy
    // 6, so 1020 by 612. The cast truncates, so a side under 100 does not grow.
    const QRect frame = geometry();
    const int dx = int(frame.width() * ScaleBoost / 2);
    const int dy = int(frame.height() * ScaleBoost / 2);
    return frame.adjusted(-dx, -dy, dx, dy);
}

void DropAppToUninstallView::showDragView()
{
    // If a highlight is already up, it is reused and only its fade-in is played again.
    if (!m_dragView) {
        // The highlight is a sibling of this view, not a child, so that it can be stacked directly
        // beneath it at the same geometry.
        auto* inner = new DropAppToUninstallViewInner(parentWidget());
        inner->setObjectName(QStringLiteral("DropAppToUninstallViewInner"));
        inner->setGeometry(geometry());
        inner->stackUnder(this);
        inner->show();
        m_dragView = inner;
    }
    animate(m_dragView, true);
}

void DropAppToUninstallView::disposeDragView()
{
    if (!m_dragView)
        return;
    QPointer<DropAppToUninstallViewInner> fading = m_dragView;
    // Let go before the fade starts, so that a drag entering during it gets a highlight of its own
    // rather than one about to be deleted.
    m_dragView = nullptr;
    animate(fading, false);
    // The delay equals the length of the fade. The guarded pointer covers the case where the
    // parent deletes the highlight first.
    Platform::DispatchQueue::main()->after(AnimationDuration, [fading] {
        if (fading)
            fading->deleteLater();
    });
}

void DropAppToUninstallView::animate(DropAppToUninstallViewInner* view, bool in)
{
    auto* group = new QParallelAnimationGroup(view);
    const int duration = Platform::AnimationDuration::milliseconds(AnimationDuration);
    // The effect lasts as long as the fade: a highlight at rest draws
    // itself directly.
    auto* effect = new QGraphicsOpacityEffect(view);
    // The view takes ownership of the effect and deletes the one it had, so a replayed fade does
    // not pile effects up.
    view->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(duration);
    fade->setStartValue(in ? 0.0 : 1.0);
    fade->setEndValue(in ? 1.0 : 0.0);
    // Grows in from 2 % larger, centred, and out to it.
    auto* scale = new QPropertyAnimation(view, "geometry", group);
    scale->setDuration(duration);
    scale->setStartValue(in ? boostedFrame() : geometry());
    scale->setEndValue(in ? geometry() : boostedFrame());
    group->addAnimation(fade);
    group->addAnimation(scale);
    if (in) {
        // Taking the effect off also deletes it. A fade-out needs no such step, since its view is
        // deleted afterwards.
        QPointer<DropAppToUninstallViewInner> shown(view);
        connect(group, &QAbstractAnimation::finished, view, [shown] {
            if (shown)
                shown->setGraphicsEffect(nullptr);
        });
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
