/*
 * Renders a widget, with any windows above it, into one transparent picture and writes it as a
 * PNG; the short overload passes no windows.
 */
#include "Views/Support/Screenshot.h"

#include <QPixmap>
#include <QWidget>

namespace ViewsTestSupport {

QString saveScreenshot(QWidget& widget, const QString& name)
{
    return saveScreenshot(widget, {}, name);
}

QString saveScreenshot(QWidget& widget, const QList<QWidget*>& windowsAbove, const QString& name)
{
    widget.ensurePolished();
    // A widget that was not shown yet may have no window; asking for its id creates one.
    if (!widget.testAttribute(Qt::WA_WState_Created))
        widget.winId();
    const QString path = QStringLiteral(BRISKO_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    // Drawn at a device pixel ratio of 2, as a fine screen shows it.
    QPixmap pixmap(widget.size() * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    widget.render(&pixmap, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    for (QWidget* above : windowsAbove) {
        // In logical points: a sheet at (150, 130) over a widget at (100, 100) is drawn at (50,
        // 30).
        const QPoint offset = widget.mapFromGlobal(above->mapToGlobal(QPoint(0, 0)));
        above->render(&pixmap, offset, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return pixmap.save(path) ? path : QString();
}

} // namespace ViewsTestSupport
