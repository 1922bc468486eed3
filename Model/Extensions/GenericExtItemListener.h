#pragma once

#include <memory>

class GenericExtItem;

// Told around every change of an extension item's state, when it was
// removed, and when it was enabled or disabled. Every operation is
// optional; main thread.
class GenericExtItemListener {
public:
    virtual ~GenericExtItemListener() = default;
    virtual void onExtItemWillChanged(const std::shared_ptr<GenericExtItem>& item) { (void)item; }
    virtual void onExtItemWasChanged(const std::shared_ptr<GenericExtItem>& item) { (void)item; }
    virtual void onExtItemWasRemoved(const std::shared_ptr<GenericExtItem>& item) { (void)item; }
    virtual void onExtItemChangedEnableState(const std::shared_ptr<GenericExtItem>& item) { (void)item; }
};
