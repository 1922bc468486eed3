/*
 * Pairs an application with a file list, both fixed at construction and read through const
 * accessors.
 */
#pragma once

#include <memory>
#include <vector>

class AppDependencyItem;
class AppsListEntry;

// One application of a removal request with the exact related files to
// remove.
class SpecificRemoveInfoCustomSelection {
    // The constructor has to be public for std::make_shared; as this type is private, outside code
    // cannot name it and is steered to initWithItem().
    struct PassKey { };

public:
    using Dependencies = std::vector<std::shared_ptr<AppDependencyItem>>;

    static std::shared_ptr<SpecificRemoveInfoCustomSelection> initWithItem(
        std::shared_ptr<AppsListEntry> item, Dependencies dependencies);
    SpecificRemoveInfoCustomSelection(PassKey, std::shared_ptr<AppsListEntry> item, Dependencies dependencies)
        : m_item(std::move(item))
        , m_dependencies(std::move(dependencies))
    {
    }

    const std::shared_ptr<AppsListEntry>& item() const { return m_item; }
    const Dependencies& dependencies() const { return m_dependencies; }

private:
    // Const members also rule out assigning one selection to another.
    const std::shared_ptr<AppsListEntry> m_item;
    const Dependencies m_dependencies;
};
