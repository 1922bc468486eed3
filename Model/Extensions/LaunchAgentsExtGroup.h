#pragma once

#include "Model/Extensions/GenericExtGroup.h"

// The launch agents and daemons of the user and of the system; they have
// no related files.
class LaunchAgentsExtGroup : public GenericExtGroup {
public:
    std::shared_ptr<ExtScanner> buildScanner() override;
    void updateDependenciesOfAllItems() override { }
};
