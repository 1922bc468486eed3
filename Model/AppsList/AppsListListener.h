/*
 * Callbacks through which an AppsList reports its changes; each call carries the list it concerns,
 * so one listener can serve several lists and tell them apart.
 */
#pragma once

#include <memory>

class AppsList;
class AppsListEntry;

// The screen that shows an applications list.
class AppsListListener {
public:
    virtual ~AppsListListener() = default;
    virtual void onAppsListChanged(const std::shared_ptr<AppsList>& list) = 0;
    virtual void onAddedItem(const std::shared_ptr<AppsListEntry>& item, const std::shared_ptr<AppsList>& list) = 0;
    virtual void onRemovedItem(const std::shared_ptr<AppsListEntry>& item, const std::shared_ptr<AppsList>& list) = 0;
    virtual void onRemoveListChangedForList(const std::shared_ptr<AppsList>& list) = 0;
};
