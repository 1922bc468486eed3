#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AppDependencyItem;
class AppsListEntry;
class RemoveDisplayAppItem;

// How much of an application a review row removes.
enum RemoveDisplayAppItemRemoveType : int32_t {
    // Some of its related files, or the files of a leftover.
    RemoveDisplayAppItemRemoveTypeFiles = 0,
    // An installed application as a whole, with all of its related files.
    RemoveDisplayAppItemRemoveTypeWholeApp = 1,
};

// The choices for one application row of the review screen: the
// application, the related files to show and remove (none: every one), and
// how much of the application goes. Used for one row, then dropped.
class RemoveDisplayAppItemFactory {
public:
    using Dependencies = std::vector<std::shared_ptr<AppDependencyItem>>;

    static std::shared_ptr<RemoveDisplayAppItemFactory> init();

    const std::shared_ptr<AppsListEntry>& item() const { return m_item; }
    void setItem(std::shared_ptr<AppsListEntry> item) { m_item = std::move(item); }
    // None means every related file of the item; an empty list means none.
    const std::optional<Dependencies>& dependencies() const { return m_dependencies; }
    void setDependencies(std::optional<Dependencies> dependencies) { m_dependencies = std::move(dependencies); }
    RemoveDisplayAppItemRemoveType type() const { return m_type; }
    void setType(RemoveDisplayAppItemRemoveType type) { m_type = type; }

    // A new row from the three choices; none without an item.
    std::shared_ptr<RemoveDisplayAppItem> createDisplayItem() const;

private:
    std::shared_ptr<AppsListEntry> m_item;
    std::optional<Dependencies> m_dependencies;
    RemoveDisplayAppItemRemoveType m_type = RemoveDisplayAppItemRemoveTypeFiles;
};
