#pragma once

// Waiting for the applications screen to come to rest: the list has shown
// what it held back, reloaded after a change of the files' selection and
// told the pane of its selected item; the pane has placed its views; the
// note of a changed selection went out; and the main queue has run what
// all that left to it.

#include "Core/AppNotification.h"
#include "Platform/Dispatch/RunLoop.h"
#include "TestSupport.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"

#include <QDeadlineTimer>

#include <functional>

namespace ViewsTestSupport {

// Runs the main loop until, once the main queue has run what it held,
// nothing is due. What is due may leave more to the main queue, which may
// make something due again: the two are waited for in turn until both are
// done. False when the bound passed first.
inline bool waitUntilNothingIsDue(const std::function<bool()>& due, double boundSeconds = 60)
{
    const QDeadlineTimer deadline(qint64(boundSeconds * 1000));
    const auto left = [&] { return std::max(0.0, double(deadline.remainingTime()) / 1000.0); };
    for (;;) {
        if (!TestSupport::drainMainQueue(left()))
            return false;
        if (!due())
            return true;
        if (!Platform::RunLoop::runUntil([&] { return !due(); }, left()))
            return false;
    }
}

// The list itself owes nothing, and neither does the program's note of a
// changed selection, to which the list listens.
inline bool listHasNothingDue(const AppsListVC& list)
{
    return !list.isUpdateDueForTesting() && !AppNotification::isItemSelectionChangedPendingForTesting();
}

inline bool waitForListToSettle(const AppsListVC& list)
{
    return waitUntilNothingIsDue([&list] { return !listHasNothingDue(list); });
}

// The list and the right-hand pane that follows it.
inline bool waitForScreenToSettle(const ApplicationsVC& screen)
{
    return waitUntilNothingIsDue([&screen] {
        const AppDependenciesContainerController* pane = screen.dependenciesDisplayController();
        return !listHasNothingDue(*screen.appsListVC()) || (pane && pane->isUpdatingState());
    });
}

} // namespace ViewsTestSupport
