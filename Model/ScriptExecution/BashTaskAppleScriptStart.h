#pragma once

#include "Model/ScriptExecution/BashTaskStartBehaviour.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Starts a task's script through the packaged handler, which replies with
// the started process's id and start time, then looks at the process table
// every 0.5 s until that process is gone, and reads the error records of
// the output. A time-out reports a timed-out result once, without stopping
// the script; its later result is dropped. One instance serves one start.
class BashTaskAppleScriptStart : public BashTaskStartBehaviour,
                                 public std::enable_shared_from_this<BashTaskAppleScriptStart> {
public:
    static constexpr double kCheckInterval = 0.5;

    void start(const BashTaskStartInvocation& invocation) override;
    virtual bool isProcessFinished() const;

    const std::optional<int32_t>& taskProcessId() const { return m_taskProcessId; }

    // The process a handler's reply names: "<pid> <start time>".
    static std::optional<std::pair<int32_t, uint64_t>> processOfReply(
        const std::optional<Platform::AppleEventDescriptor>& reply);

private:
    void onHandlerReply(bool success, const std::optional<Platform::AppleEventDescriptor>& reply,
        const std::optional<Platform::Error>& failure);
    void checkProcess();
    void readOutput();
    void reportResult(const BashTaskExecutionResult& result);

    std::optional<int32_t> m_taskProcessId;
    uint64_t m_taskStartTime = 0;
    QString m_outputPath;
    QByteArray m_recordMarker;
    QString m_exitStatusPath;
    std::optional<Platform::Error> m_handlerFailure;
    std::function<void(const BashTaskExecutionResult&)> m_resultHandler; // main queue only
    std::function<void()> m_executionCompletion;
    std::optional<double> m_timeout;
    std::optional<std::chrono::steady_clock::time_point> m_timeoutStartDate;
};
