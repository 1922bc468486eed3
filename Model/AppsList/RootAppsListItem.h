#pragma once

#include "Model/AppsList/AppsListItem.h"

#include <memory>
#include <vector>

// The top of the applications outline; the screen builds a new one for
// every refresh.
class RootAppsListItem : public AppsListItem {
public:
    void add(const std::shared_ptr<AppsListItem>& item);

    std::shared_ptr<AppsListItem> displayChildAtIndex(int64_t index) const override;
    bool isExpanded() const override { return m_isExpanded; }
    void setIsExpanded(bool expanded) override { m_isExpanded = expanded; }
    int64_t displayCountOfChildren() const override { return int64_t(m_items.size()); }

private:
    std::vector<std::shared_ptr<AppsListItem>> m_items;
    bool m_isExpanded = true;
};
