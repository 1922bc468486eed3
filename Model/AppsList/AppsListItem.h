#pragma once

#include <cstdint>
#include <memory>

// A node of the applications outline: the root, a section or an
// application item.
class AppsListItem {
public:
    virtual ~AppsListItem() = default;
    // None when the index is below 0 or not below the count.
    virtual std::shared_ptr<AppsListItem> displayChildAtIndex(int64_t index) const = 0;
    virtual bool isExpanded() const = 0;
    virtual void setIsExpanded(bool expanded) = 0;
    virtual int64_t displayCountOfChildren() const = 0;
};
