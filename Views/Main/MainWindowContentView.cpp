/*
 * Fits the held screen to the view when it is set and after each resize; null is skipped.
 */
#include "Views/Main/MainWindowContentView.h"

void MainWindowContentView::setScreen(QWidget* screen)
{
    m_screen = screen;
    if (m_screen)
        m_screen->setGeometry(rect());
}

void MainWindowContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_screen)
        m_screen->setGeometry(rect());
}
