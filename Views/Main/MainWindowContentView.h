#pragma once

#include <QWidget>

// The main window's content view; it draws as a plain view and keeps the
// one screen it holds filling it.
class MainWindowContentView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The screen that follows the view's size.
    void setScreen(QWidget* screen);
    QWidget* screen() const { return m_screen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_screen = nullptr;
};
