#pragma once

#include "Platform/UI/Widgets/FileDropTarget.h"
#include "Views/Main/DropAppToUninstallModel.h"
#include "Views/Main/DropAppToUninstallViewInner.h"

#include <QPointer>
#include <QWidget>

class ApplicationsVC;
class DropAppToUninstallViewInner;

// The drop target laid over the applications screen's split view. It takes
// drags of file names that reach the screen (clicks and pointer moves go
// to the views below it), shows a highlight while an acceptable drag is
// over the window, and hands the dropped applications to the drop-to-
// uninstall coordinator. No highlight and no drop while drops are off.
class DropAppToUninstallView : public QWidget, public Platform::DraggingDestination {
    Q_OBJECT
public:
    static constexpr double AnimationDuration = 0.2;
    static constexpr double ScaleBoost = 0.02;

    DropAppToUninstallView(const QRect& frame, ApplicationsVC* applicationsVC);
    ~DropAppToUninstallView() override;

    // The dragging destination's calls; the screen's drags reach them.
    Platform::DragOperation draggingEntered(const Platform::DraggingInfo& info) override;
    void draggingExited() override;
    bool performDragOperation(const Platform::DraggingInfo& info) override;

    void showDragView();
    void disposeDragView();
    DropAppToUninstallViewInner* dragView() const { return m_dragView; }
    DropAppToUninstallModel& model() { return m_model; }

private:
    void animate(DropAppToUninstallViewInner* view, bool in);
    // The frame 2 % larger, about the same centre.
    QRect boostedFrame() const;

    QPointer<DropAppToUninstallViewInner> m_dragView;
    QPointer<ApplicationsVC> m_applicationsVC;
    DropAppToUninstallModel m_model;
};
