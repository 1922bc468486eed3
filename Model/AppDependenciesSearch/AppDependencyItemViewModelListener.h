#pragma once

#include <memory>

class AppDependencyItem;

// The cell that shows one related-file item.
class AppDependencyItemViewModelListener {
public:
    virtual ~AppDependencyItemViewModelListener() = default;
    virtual void onDependecyItemSelectionDidChange(const std::shared_ptr<AppDependencyItem>& item) = 0;
};
