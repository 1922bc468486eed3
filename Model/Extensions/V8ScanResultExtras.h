#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class DepFileItem;

// One extension a Chromium-family profile holds, as its scanner found it.
struct V8ScanResultExtras {
    QString name = QStringLiteral("Broken Extension");
    // Loaded off the main thread; the item makes its icon of it.
    QImage icon;
    std::vector<std::shared_ptr<DepFileItem>> dependencies;
    QString extensionId;
    // The version folder, or the application shim.
    QString executablePath;
    QString version;
    // None for Opera.
    QString chromeProfileName;
};
