#pragma once

#include "Platform/Foundation/Error.h"

#include <memory>
#include <optional>
#include <vector>

class FinderRemover;
class FinderRemoverItem;

// Hears what became of a script remover's batch, on the main queue.
class FinderRemoverListener {
public:
    virtual ~FinderRemoverListener() = default;
    // The script task did not run (a refused password, for one); the
    // reason is what the task said, when it said anything.
    virtual void onUserWasnotAllowedExecuteRemover(
        const std::shared_ptr<FinderRemover>& remover, const std::optional<Platform::Error>& reason)
        = 0;
    // The user has not allowed the program to control Finder.
    virtual void onUserNotGrantedControlToFinder(
        const std::shared_ptr<FinderRemover>& remover, const Platform::Error& error)
        = 0;
    // The items whose paths are gone after the script (also none).
    virtual void onRemover(
        const std::shared_ptr<FinderRemover>& remover, const std::vector<std::shared_ptr<FinderRemoverItem>>& removed)
        = 0;
    // Nothing follows.
    virtual void onRemoverFinished(const std::shared_ptr<FinderRemover>& remover) = 0;
};
