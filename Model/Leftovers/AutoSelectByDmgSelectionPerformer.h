#pragma once

#include <functional>

// One stage of the selection: it looks for the application and, when it
// finds it, shows it; the completion hears whether something was found
// (whether or not it could be shown).
class AutoSelectByDmgSelectionPerformer {
public:
    virtual ~AutoSelectByDmgSelectionPerformer() = default;
    virtual void perform(std::function<void(bool found)> completion) = 0;
};
