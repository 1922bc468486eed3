#pragma once

#include "Model/ScriptExecution/BashTaskStartBehaviour.h"

// Hands a task needing administrator rights to the shared privileged
// launcher.
class BashTaskSudoShellStart : public BashTaskStartBehaviour {
public:
    void start(const BashTaskStartInvocation& invocation) override;
};
