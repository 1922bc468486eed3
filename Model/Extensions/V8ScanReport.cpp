/*
 * Replays one step's buffered events in order: status lines go to the shared report, extensions to
 * the callback, or nowhere without one.
 */
#include "Model/Extensions/V8ScanReport.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"

void V8ScanReport::tell(const FoundItem& found)
{
    for (auto& event : m_events) {
        if (auto* line = std::get_if<QString>(&event))
            AppReport::shared().updateStatus(*line);
        else if (found)
            found(std::move(std::get<V8ScanResultExtras>(event)));
    }
    m_events.clear();
}
