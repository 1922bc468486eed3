#pragma once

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
class DropAppToUninstallView : public QWidget {
    Q_OBJECT
public:
    static constexpr double AnimationDuration = 0.2;
    static constexpr double ScaleBoost = 0.02;

    DropAppToUninstallView(const QRect& frame, ApplicationsVC* applicationsVC);
    ~DropAppToUninstallView() override;

    // The dragging destination's calls, with the dragged items' paths.
    bool draggingEntered(const QStringList& filenames);
    void draggingExited();
    bool performDragOperation();

    void showDragView();
    void disposeDragView();
    DropAppToUninstallViewInner* dragView() const { return m_dragView; }
    DropAppToUninstallModel& model() { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void animate(DropAppToUninstallViewInner* view, bool in);
    // The frame 2 % larger, about the same centre.
    QRect boostedFrame() const;

    QPointer<DropAppToUninstallViewInner> m_dragView;
    QPointer<ApplicationsVC> m_applicationsVC;
    DropAppToUninstallModel m_model;
    bool m_entered = false;
};
