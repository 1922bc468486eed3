#pragma once

#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Model/ScriptExecution/ScriptExecutionParameters.h"

#include <functional>
#include <memory>
#include <optional>

class AppleScriptsManager2Delegate;

// Everything a start behaviour receives for one run.
struct BashTaskStartInvocation {
    explicit BashTaskStartInvocation(ScriptExecutionParameters runParameters)
        : parameters(std::move(runParameters))
    {
    }

    ScriptExecutionParameters parameters;
    std::optional<double> timeout;
    // The marker of the run's error records and the file of its exit
    // status, which the packaged handler route reads once the script ended.
    QByteArray recordMarker;
    QString exitStatusPath;
    std::shared_ptr<AppleScriptsManager2Delegate> delegate;
    std::function<void(const BashTaskExecutionResult&)> resultHandler;
    std::function<void()> executionCompletion;
};
