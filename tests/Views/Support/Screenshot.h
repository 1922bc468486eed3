#pragma once

#include <QString>

class QWidget;

namespace ViewsTestSupport {

// Saves what the widget shows as "<name>.png" in the build folder's
// screenshots folder, at twice the logical size so that details can be
// judged; answers the path, empty when it could not be written.
QString saveScreenshot(QWidget& widget, const QString& name);

} // namespace ViewsTestSupport
