#pragma once

#include "Views/Dialogs/BriskoBaseOverlayView.h"

class DashedBorderedView;
class QLabel;

// The view of the tour's page on dropping applications: a dashed frame
// around the window's drop area (between its tool bar and bottom bar), the
// drop picture and the explanation.
class DragAndDropToUninstallOverlayView : public BriskoBaseOverlayView {
    Q_OBJECT
public:
    static constexpr int FrameInset = 28;

    explicit DragAndDropToUninstallOverlayView(QWidget* parent = nullptr);

    DashedBorderedView* dashedBorderedView() const { return m_dashedBorderedView; }
    QLabel* descriptionLabel() const { return m_descriptionLabel; }
    QLabel* iconView() const { return m_iconView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DashedBorderedView* m_dashedBorderedView;
    QLabel* m_iconView;
    QLabel* m_descriptionLabel;
    QSize m_iconSize;
};
