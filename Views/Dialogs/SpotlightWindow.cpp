/*
 * Keeps a background view as its child, stretched over the whole window at every resize, for the
 * controller's widgets.
 */
#include "Views/Dialogs/SpotlightWindow.h"

#include "Views/Dialogs/SpotlightView.h"

SpotlightWindow::SpotlightWindow(QWidget* parent)
    : Platform::BalloonWindow(parent)
    , m_contentView(new SpotlightView(this))
{
    setObjectName(QStringLiteral("SpotlightWindow"));
}

void SpotlightWindow::resizeEvent(QResizeEvent* event)
{
    Platform::BalloonWindow::resizeEvent(event);
    m_contentView->setGeometry(rect());
}
