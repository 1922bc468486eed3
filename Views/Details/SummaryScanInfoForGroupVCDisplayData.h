#pragma once

#include <QPixmap>
#include <QString>

#include <optional>
#include <utility>

// What one tile of the scan-results summary shows.
struct SummaryScanInfoForGroupVCDisplayData {
    using KeyValuePair = std::pair<QString, QString>;
    // The category and its count.
    std::optional<KeyValuePair> firstKeyValuePair;
    // A sub-count's name and value.
    std::optional<KeyValuePair> secondKeyValuePair;
    QPixmap image;
    QString size;
    bool progressIndicatorHidden = true;
};
