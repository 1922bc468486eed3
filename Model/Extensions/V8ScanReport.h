#pragma once

#include "Model/Extensions/V8ScanResultExtras.h"

#include <QString>

#include <functional>
#include <variant>
#include <vector>

// What one step of a Chromium-family profile's scan gives, in the order it
// gave it: the diagnostic report's status lines and the extensions found.
// Steps run on several threads at once and keep what they give here until
// every step before them has told theirs, so that the report's lines and
// the items come in the order a scan of one step after another gives them.
class V8ScanReport {
public:
    using FoundItem = std::function<void(V8ScanResultExtras)>;

    void status(QString line) { m_events.emplace_back(std::move(line)); }
    void found(V8ScanResultExtras record) { m_events.emplace_back(std::move(record)); }

    // Appends the lines to the diagnostic report and hands the extensions
    // to found (none without it), in their order; then holds nothing.
    void tell(const FoundItem& found);

private:
    std::vector<std::variant<QString, V8ScanResultExtras>> m_events;
};
