#pragma once

#include "Model/ScriptExecution/BashTaskStartInvocation.h"

// How a task's written script is started. Every behaviour runs the script
// (with administrator rights when the parameters say so), calls the
// invocation's resultHandler at most once and its executionCompletion
// exactly once, when the script has ended or could not be started (in
// either order, on any queue), and applies the time-out where it can.
class BashTaskStartBehaviour {
public:
    virtual ~BashTaskStartBehaviour() = default;
    virtual void start(const BashTaskStartInvocation& invocation) = 0;
};
