#pragma once

#include <QPointer>
#include <QWidget>

class ApplicationsVC;
class QLabel;
class ScanResultInfoViewController;

// The right-hand pane after a scan: the title "Overall Information" and the
// scan-results summary, whose tiles the applications list answers.
class DependenciesScanResultsViewController : public QWidget {
    Q_OBJECT

public:
    explicit DependenciesScanResultsViewController(QWidget* parent = nullptr);

    void setController(ApplicationsVC* controller);
    ApplicationsVC* controller() const;
    // Re-reads the summary's numbers while a controller is set.
    void updateContent();
    QWidget* scanResultViewForOverlay() const;
    bool pointingHandCursorEnabled() const;
    void setPointingHandCursorEnabled(bool enabled);

    QLabel* titleLabel() const { return m_titleLabel; }
    ScanResultInfoViewController* scanResultsTableController() const { return m_scanResultsTableController; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<ApplicationsVC> m_controller;
    QLabel* m_titleLabel;
    QWidget* m_scanResultsTableContainer;
    ScanResultInfoViewController* m_scanResultsTableController;
};
