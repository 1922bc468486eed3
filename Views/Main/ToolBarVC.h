#pragma once

#include <QPointer>
#include <QWidget>

class ApplicationsVC;
class CategorySwitchInterface;
class QLabel;
class QToolButton;

// The strip along the top of the main window: the application's title, the
// news button with its badge, the support and help-desk buttons. A press
// on its background moves the window.
class ToolBarVC : public QWidget {
    Q_OBJECT

public:
    explicit ToolBarVC(QWidget* parent = nullptr);
    ~ToolBarVC() override;

    void setController(ApplicationsVC* controller);
    // The category switch the review screen hides while it is shown.
    void setSwitchVC(CategorySwitchInterface* switchVC) { m_switchVC = switchVC; }
    CategorySwitchInterface* switchVC() const { return m_switchVC; }

    void updateToolbarInterface();
    void updateNewsButtonAppearance();
    void newsButtonPressed();
    void supportButtonPressed();
    void helpDeskButtonPressed();
    void onCategorySwitch(CategorySwitchInterface* categorySwitch, unsigned selectedType);

    QLabel* titleLabel() const { return m_labelTitle; }
    QToolButton* newsButton() const { return m_newsButton; }
    QLabel* newsBadge() const { return m_newsBadge; }
    QToolButton* supportButton() const { return m_supportButton; }
    QToolButton* helpDeskButton() const { return m_helpDeskButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_labelTitle;
    QToolButton* m_newsButton;
    QLabel* m_newsBadge;
    QToolButton* m_supportButton;
    QToolButton* m_helpDeskButton;
    CategorySwitchInterface* m_switchVC = nullptr;
    QPointer<ApplicationsVC> m_controller;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
