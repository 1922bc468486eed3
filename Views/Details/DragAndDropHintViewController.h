#pragma once

#include <QWidget>

class QLabel;

// The strip along the bottom of the right-hand pane while the scanning or
// the scan-results pane is shown: it invites the user to select an
// application, or to drop one on the window.
class DragAndDropHintViewController : public QWidget {
    Q_OBJECT

public:
    enum class ScanningState { InProgress = 0, Completed = 1 };
    static constexpr int kHeight = 102;

    explicit DragAndDropHintViewController(QWidget* parent = nullptr);

    ScanningState scanningState() const { return m_scanningState; }
    // Every assignment updates the hint.
    void setScanningState(ScanningState state);
    void updateHint();

    QLabel* selectApplicationLabel() const { return m_selectApplicationLabel; }
    QLabel* conjunctionLabel() const { return m_conjunctionLabel; }
    QLabel* dragAndDropLabel() const { return m_dragAndDropLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ScanningState m_scanningState = ScanningState::InProgress;
    QLabel* m_selectApplicationLabel;
    QLabel* m_conjunctionLabel;
    QLabel* m_dragAndDropLabel;
};
