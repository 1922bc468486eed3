#pragma once

#include <QWidget>

class DashedBorderedView;
class QLabel;

// The highlight while an application is dragged over the main window: a
// dark translucent sheet with a large drop icon a little above the centre,
// a dashed frame 32 points in from the edges and the invitation to drop.
class DropAppToUninstallViewInner : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameInset = 32;

    explicit DropAppToUninstallViewInner(QWidget* parent = nullptr);

    QLabel* iconView() const { return m_iconView; }
    QLabel* textField() const { return m_textField; }
    DashedBorderedView* dashedBorder() const { return m_dashedBorder; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_iconView = nullptr;
    QLabel* m_textField = nullptr;
    DashedBorderedView* m_dashedBorder = nullptr;
    QSize m_iconSize;
};
