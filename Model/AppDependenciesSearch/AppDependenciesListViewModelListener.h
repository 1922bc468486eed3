#pragma once

#include <memory>

class AppDependenciesList;

// A view that shows an application's related-file list.
class AppDependenciesListViewModelListener {
public:
    virtual ~AppDependenciesListViewModelListener() = default;
    virtual void onListSelectionDidChange(const std::shared_ptr<AppDependenciesList>& list) = 0;
};
