#pragma once

#include <functional>
#include <memory>
#include <vector>

class RootFileRemoveItem;
class UnifiedRemovedInfoCheckListener;

// The privileged retry of the files a removal run could not remove: one
// batch per run, handed to a script that runs with administrator rights (or
// through Finder), after which the files that are gone are reported to the
// listener as resolved.
//
// The script routes are not in the program yet: until they are, a batch
// ends at once and every file keeps the failure it had.
class RootFileRemover {
public:
    static std::shared_ptr<RootFileRemover> init();

    void remove(const std::vector<std::shared_ptr<RootFileRemoveItem>>& items, bool permanently,
        const std::shared_ptr<UnifiedRemovedInfoCheckListener>& listener, std::function<void()> completion);
};
