#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ViewsTestSupport {

// Saves what the widget shows as "<name>.png" in the build folder's
// screenshots folder, at twice the logical size so that details can be
// judged; answers the path, empty when it could not be written.
QString saveScreenshot(QWidget& widget, const QString& name);
// The same with other windows drawn over it where they stand on the screen
// (a sheet over its window).
QString saveScreenshot(QWidget& widget, const QList<QWidget*>& windowsAbove, const QString& name);

} // namespace ViewsTestSupport
