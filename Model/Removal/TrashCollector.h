#pragma once

#include <memory>
#include <vector>

class AppDependencyItem;
class RemoverDisplayInfo;
class SpecificRemoveInfo;

// Collects what the user selected for removal out of the applications and
// leftovers lists and the extension groups. Class operations only.
class TrashCollector {
public:
    TrashCollector() = delete;

    // Every related file selected in any top-level application or leftover,
    // each once (one item stands for one path).
    static void addSelectedDependencyItemsTo(std::vector<std::shared_ptr<AppDependencyItem>>& files);
    // The rows of the request (none: the current selection) and its empty
    // folders: from custom selections, one row each in their order; else
    // the applications, then the leftovers, then the extensions.
    static void addRemoveDisplayItemsToInfo(
        const std::shared_ptr<RemoverDisplayInfo>& info, const std::shared_ptr<SpecificRemoveInfo>& request);
};
