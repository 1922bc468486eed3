#pragma once

#include <QPointer>
#include <QWidget>

class ApplicationsVC;
class QLabel;

// The right-hand pane when the search found nothing in a list that has
// items: it names the search and offers to clear it.
class NoAppsFoundForSearchQueryVC : public QWidget {
    Q_OBJECT

public:
    explicit NoAppsFoundForSearchQueryVC(QWidget* parent = nullptr);

    void setController(ApplicationsVC* controller);
    void updateContent();
    QLabel* textLabel() const { return m_textLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ApplicationsVC> m_controller;
    QLabel* m_textLabel;
};
