#pragma once

class WatcherOfferWindow;

// Told when the recommendation popover closed itself because it lost focus.
class WatcherOfferWindowDelegate {
public:
    virtual ~WatcherOfferWindowDelegate() = default;
    virtual void watcherOfferWindowShouldBeClosedAutomatically(WatcherOfferWindow& window) = 0;
};
