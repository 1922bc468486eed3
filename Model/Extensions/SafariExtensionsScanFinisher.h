#pragma once

#include "Model/Extensions/ExtScannerDelegate.h"

#include <functional>
#include <memory>
#include <vector>

class GenericExtGroup;

// Once Full Disk Access was granted: the Safari scan once more, into the
// browser-extensions group as it is, handing back what it added.
class SafariExtensionsScanFinisher : public ExtScannerDelegate,
                                     public std::enable_shared_from_this<SafariExtensionsScanFinisher> {
public:
    using Items = std::vector<std::shared_ptr<GenericExtItem>>;

    static std::shared_ptr<SafariExtensionsScanFinisher> initWith(const std::shared_ptr<GenericExtGroup>& group);
    explicit SafariExtensionsScanFinisher(std::shared_ptr<GenericExtGroup> group);

    // On the main thread; the completion runs there with the added items.
    void scanWithCompletion(std::function<void(const Items&)> completion);
    // Main queue: joins the group whatever scanner found it.
    void addItem(const std::shared_ptr<GenericExtItem>& item, const std::shared_ptr<ExtScanner>& scanner) override;
    const Items& items() const { return m_items; }

private:
    const std::shared_ptr<GenericExtGroup> m_group;
    Items m_items;
};
