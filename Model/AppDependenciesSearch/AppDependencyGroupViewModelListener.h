#pragma once

#include <memory>

class AppDependencyGroup;

// The header cell that shows one group of related files.
class AppDependencyGroupViewModelListener {
public:
    virtual ~AppDependencyGroupViewModelListener() = default;
    virtual void onGroupSelectionDidChange(const std::shared_ptr<AppDependencyGroup>& group) = 0;
};
