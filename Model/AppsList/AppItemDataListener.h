#pragma once

#include <memory>

class AppsContainer;

// What an application item tells the lists that show it: its display data
// is about to change and has changed, and a member item is about to join or
// leave a group and has done so.
class AppItemDataListener {
public:
    virtual ~AppItemDataListener() = default;
    virtual void onAppItemWillChange(const std::shared_ptr<AppsContainer>& item) { (void)item; }
    virtual void onAppItemDidChange(const std::shared_ptr<AppsContainer>& item) { (void)item; }
    virtual void onAppItemWillChangeParent(
        const std::shared_ptr<AppsContainer>& item, const std::shared_ptr<AppsContainer>& group)
    {
        (void)item;
        (void)group;
    }
    virtual void onAppItemDidChangeParent(
        const std::shared_ptr<AppsContainer>& item, const std::shared_ptr<AppsContainer>& group)
    {
        (void)item;
        (void)group;
    }
};
