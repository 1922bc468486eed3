/*
 * Runs one more Safari scan and collects its results for a single caller. The scan starts here
 * with this object as the scanner's delegate. Each found item then comes back through addItem,
 * which records it and passes it to the group, and the completion receives the recorded list last.
 */
#include "Model/Extensions/SafariExtensionsScanFinisher.h"

#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/SafariPluginScanner.h"

std::shared_ptr<SafariExtensionsScanFinisher> SafariExtensionsScanFinisher::initWith(
    const std::shared_ptr<GenericExtGroup>& group)
{
    // A null group gives no finisher, which is what lets addItem use m_group without a check.
    return group ? std::make_shared<SafariExtensionsScanFinisher>(group) : nullptr;
}

SafariExtensionsScanFinisher::SafariExtensionsScanFinisher(std::shared_ptr<GenericExtGroup> group)
    : m_group(std::move(group))
{
}

void SafariExtensionsScanFinisher::scanWithCompletion(std::function<void(const Items&)> completion)
{
    const auto scanner = SafariPluginScanner::initWithGroup(m_group, nullptr);
    // The scanner keeps its delegate only weakly, so the completion's captures of self and scanner
    // hold both alive until the last queued item has arrived. shared_from_this needs the object to
    // be owned by a shared_ptr already, as initWith arranges.
    const auto self = shared_from_this();
    scanner->startScanWithDelegate(self, [self, scanner, completion = std::move(completion)] {
        if (completion)
            completion(self->m_items);
    });
}

void SafariExtensionsScanFinisher::addItem(
    const std::shared_ptr<GenericExtItem>& item, const std::shared_ptr<ExtScanner>&)
{
    if (!item)
        return;
    // The list is not cleared between scans, so a second scan on the same object hands back the
    // items of both.
    m_items.push_back(item);
    m_group->addItem(item);
}
