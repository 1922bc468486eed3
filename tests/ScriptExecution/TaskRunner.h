#pragma once

#include "Model/ScriptExecution/BashTask.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/BashTaskListener.h"
#include "Platform/Dispatch/RunLoop.h"

#include <memory>
#include <optional>
#include <vector>

// Runs one script task for real and records what it reports: every result
// that reaches the completion, and when the task says it is over.
class TaskRunner : public BashTaskListener, public std::enable_shared_from_this<TaskRunner> {
public:
    std::vector<BashTaskExecutionResult> results;
    int started = 0;
    int finished = 0;
    std::shared_ptr<BashTask> task;

    static std::shared_ptr<TaskRunner> start(
        const std::shared_ptr<BashScript>& script, std::optional<double> timeout = std::nullopt)
    {
        auto runner = std::make_shared<TaskRunner>();
        BashTaskFactory factory = makeBashTaskFactory(script);
        factory.timeout = timeout;
        std::weak_ptr<TaskRunner> weak = runner;
        factory.completion = [weak](const BashTaskExecutionResult& result) {
            if (auto self = weak.lock())
                self->results.push_back(result);
        };
        runner->task = std::make_shared<BashTask>(factory);
        runner->task->startWithListener(runner);
        return runner;
    }

    // Runs the script and waits until it is over and has reported.
    static std::shared_ptr<TaskRunner> run(
        const std::shared_ptr<BashScript>& script, std::optional<double> timeout = std::nullopt, double wait = 30)
    {
        auto runner = start(script, timeout);
        runner->waitUntilOver(wait);
        return runner;
    }

    bool waitUntilOver(double wait = 30)
    {
        return Platform::RunLoop::runUntil([this] { return finished > 0 && !results.empty(); }, wait);
    }

    const BashTaskExecutionResult& result() const { return results.front(); }

    void bashTaskDidStart(const std::shared_ptr<BashTask>&) override { ++started; }
    void bashTaskDidFinish(const std::shared_ptr<BashTask>&) override { ++finished; }
};
