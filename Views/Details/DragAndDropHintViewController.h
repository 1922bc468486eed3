#pragma once

#include <QStringList>

#include <memory>

#include <QWidget>

class QLabel;

// The strip along the bottom of the right-hand pane while the scanning or
// the scan-results pane is shown: it invites the user to select an
// application, or to drop one on the window; while dropped applications
// are being searched for, it names them instead.
class DragAndDropHintViewController : public QWidget {
    Q_OBJECT

public:
    enum class ScanningState { InProgress = 0, Completed = 1 };
    static constexpr int kHeight = 102;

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
    const QStringList& droppedAppNames() const { return m_droppedAppNames; }
    bool hasSomeContentToShow() const { return !m_droppedAppNames.isEmpty(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showProcessing(bool processing);

    ScanningState m_scanningState = ScanningState::InProgress;
    QLabel* m_selectApplicationLabel;
    QLabel* m_conjunctionLabel;
    QLabel* m_dragAndDropLabel;
    QLabel* m_firstRowLabel;
    QLabel* m_secondRowLabel;
    QStringList m_droppedAppNames;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
