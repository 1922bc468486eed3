#pragma once

#include "Model/ScriptExecution/BashScript.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"

#include <functional>
#include <memory>
#include <optional>

class AppleScriptsManager2Delegate;

// The description of one script task: the builder, the delegate asked for
// folder access, the completion (main queue, at most once) and the time-out.
struct BashTaskFactory {
    std::shared_ptr<BashScript> bashScript;
    std::weak_ptr<AppleScriptsManager2Delegate> delegate;
    std::function<void(const BashTaskExecutionResult&)> completion;
    std::optional<double> timeout;

    // Creates the task and hands it to the shared task manager; callable on
    // any thread. The outcome arrives through the completion.
    void runBashTask() const;
};

BashTaskFactory makeBashTaskFactory(std::shared_ptr<BashScript> script);
