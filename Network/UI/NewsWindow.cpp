/*
 * A frameless white window with rounded corners that stretches its browser over itself at every
 * resize and announces its closing by a signal.
 */
#include "Network/UI/NewsWindow.h"

#include "Network/UI/PageBrowser.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>

NewsWindow::NewsWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_browser(new PageBrowser(this))
{
    setObjectName(QStringLiteral("NewsWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing hides the window but keeps it and its browser, so it can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void NewsWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_browser->setGeometry(rect());
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask also clips the child browser, whose square corners would otherwise cover the
    // rounded ones.
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

void NewsWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void NewsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(corners, Qt::white);
}
