#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QVariantAnimation;

// The strip along the bottom of the right-hand pane while the scanning or
// the scan-results pane is shown: it invites the user to select an
// application, or to drop one on the window; while dropped applications
// are being searched for, it names them instead, and so it names the
// application of a downloaded disk image of the program while the program
// waits to show it. Once the scan's results
// are shown an arrow points from the invitation to the list; the first
// time it appears ever it bounces ("View:BouncingArrowSettings").
class DragAndDropHintViewController : public QWidget {
    Q_OBJECT

public:
    enum class ScanningState { InProgress = 0, Completed = 1 };
    static constexpr int kHeight = 102;
    static constexpr int kArrowWidth = 36;
    static constexpr int kArrowHeight = 18;
    // How far the arrow bounces towards the list, to the left.
    static constexpr double kBounceDistance = -50;

    explicit DragAndDropHintViewController(QWidget* parent = nullptr);
    ~DragAndDropHintViewController() override;

    ScanningState scanningState() const { return m_scanningState; }
    // Every assignment updates the hint.
    void setScanningState(ScanningState state);
    void updateHint();

    QLabel* selectApplicationLabel() const { return m_selectApplicationLabel; }
    QLabel* conjunctionLabel() const { return m_conjunctionLabel; }
    QLabel* dragAndDropLabel() const { return m_dragAndDropLabel; }
    // What is being searched for, and for which applications.
    QLabel* firstRowLabel() const { return m_firstRowLabel; }
    QLabel* secondRowLabel() const { return m_secondRowLabel; }
    QLabel* hintArrow() const { return m_hintArrow; }
    // Named "Jumping" while the arrow bounces; none otherwise.
    QVariantAnimation* arrowAnimation() const { return m_arrowAnimation; }
    const QStringList& droppedAppNames() const { return m_droppedAppNames; }
    bool hasSomeContentToShow() const { return m_hasSomeContentToShow; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showProcessing(bool processing);
    void updateArrow(bool scanning);
    void startBouncing();
    void stopBouncing();
    void layoutArrow();

    ScanningState m_scanningState = ScanningState::InProgress;
    QLabel* m_selectApplicationLabel;
    QLabel* m_conjunctionLabel;
    QLabel* m_dragAndDropLabel;
    QLabel* m_firstRowLabel;
    QLabel* m_secondRowLabel;
    QLabel* m_hintArrow;
    // The arrow is wanted (the results are shown), whether or not the
    // processing state covers it now.
    bool m_arrowWanted = false;
    QPointer<QVariantAnimation> m_arrowAnimation;
    double m_arrowOffset = 0;
    QStringList m_droppedAppNames;
    bool m_hasSomeContentToShow = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
