#pragma once

#include <QStringList>

#include <functional>
#include <memory>

// Marks the leftovers and extensions that are new since the user last
// looked, one tracker per kind ("remains", "extensions").
//
// The trackers' files and their comparison are not kept yet: resetting
// forgets nothing and an update marks nothing, but every caller already
// goes through the order the scan relies on (reset at its start, update
// before its end).
class ContentTrackerManager {
public:
    static ContentTrackerManager& sharedInstance();

    // The names of the trackers, in update order.
    QStringList trackerNames() const;
    void resetInfo();
    // Updates the trackers one after another, then calls the completion
    // once; here at once, on the calling thread.
    void updateInfoWithCompletion(const std::function<void()>& completion);

private:
    ContentTrackerManager() = default;
};
