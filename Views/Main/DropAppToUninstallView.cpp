#include "Views/Main/DropAppToUninstallView.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/AnimationDuration.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/DropAppToUninstallViewInner.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QUrl>

namespace {

QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        QString path = url.toLocalFile();
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        paths << path;
    }
    return paths;
}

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
    if (applicationsVC) {
        applicationsVC->setAcceptDrops(true);
        applicationsVC->installEventFilter(this);
    }
}

DropAppToUninstallView::~DropAppToUninstallView()
{
    if (m_applicationsVC)
        m_applicationsVC->removeEventFilter(this);
}

bool DropAppToUninstallView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        m_entered = draggingEntered(localFiles(enter->mimeData()));
        if (m_entered)
            enter->acceptProposedAction();
        else
            enter->ignore();
        return true;
    }
    case QEvent::DragMove:
        if (m_entered)
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::DragLeave:
        if (std::exchange(m_entered, false))
            draggingExited();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (std::exchange(m_entered, false) && performDragOperation())
            drop->acceptProposedAction();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool DropAppToUninstallView::draggingEntered(const QStringList& filenames)
{
    if (!dropsEnabled() || !m_model.setPaths(filenames))
        return false;
    // Under an overlay the drag is taken but shows nothing.
    if (!m_applicationsVC || !m_applicationsVC->isOverlayVisible())
        showDragView();
    return true;
}

void DropAppToUninstallView::draggingExited()
{
    disposeDragView();
}

bool DropAppToUninstallView::performDragOperation()
{
    disposeDragView();
    m_model.uninstallCollectedPaths();
    return true;
}

QRect DropAppToUninstallView::boostedFrame() const
{
    const QRect frame = geometry();
    const int dx = int(frame.width() * ScaleBoost / 2);
    const int dy = int(frame.height() * ScaleBoost / 2);
    return frame.adjusted(-dx, -dy, dx, dy);
}

void DropAppToUninstallView::showDragView()
{
    if (!m_dragView) {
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
    m_dragView = nullptr;
    animate(fading, false);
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
        QPointer<DropAppToUninstallViewInner> shown(view);
        connect(group, &QAbstractAnimation::finished, view, [shown] {
            if (shown)
                shown->setGraphicsEffect(nullptr);
        });
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
