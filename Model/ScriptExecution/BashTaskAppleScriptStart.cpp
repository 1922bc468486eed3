/*
 * Starts a script through the handler and follows its process by polling until it ends. The
 * handler's reply gives the process; from then on checkProcess repeats on the main queue, and once
 * the process has ended readOutput collects the output and errors on a global queue. A time-out
 * reports early but does not stop the polling, so the end of the run is still announced when the
 * process is gone. Results pass through reportResult, which lets the first one through.
 */
#include "Model/ScriptExecution/BashTaskAppleScriptStart.h"

#include "Model/ScriptExecution/BSDProcess.h"
#include "Platform/Dispatch/DispatchQueue.h"

void BashTaskAppleScriptStart::start(const BashTaskStartInvocation& invocation)
{
    m_timeout = invocation.timeout;
    m_resultHandler = invocation.resultHandler;
    m_executionCompletion = invocation.executionCompletion;
    m_outputPath = invocation.parameters.outputPath;
    m_recordMarker = invocation.recordMarker;
    m_exitStatusPath = invocation.exitStatusPath;
    auto self = shared_from_this();
    invocation.parameters.runThroughHandler(invocation.delegate,
        [self](bool success, const std::optional<Platform::AppleEventDescriptor>& reply,
            const std::optional<Platform::Error>& failure) { self->onHandlerReply(success, reply, failure); });
}

void BashTaskAppleScriptStart::onHandlerReply(bool success, const std::optional<Platform::AppleEventDescriptor>& reply,
    const std::optional<Platform::Error>& failure)
{
    m_handlerFailure = failure;
    // The time-out counts from the reply: prompts and panels before it do
    // not count.
    if (m_timeout)
        m_timeoutStartDate = std::chrono::steady_clock::now();
    if (success) {
        if (const auto process = processOfReply(reply)) {
            m_taskProcessId = process->first;
            m_taskStartTime = process->second;
        }
    }
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self] { self->checkProcess(); });
}

// Needs a reply of exactly two words with a number as the second: a second word of 98765 becomes
// the start time, while a reply of one word gives nothing, and the task then counts as not
// performed.
std::optional<std::pair<int32_t, uint64_t>> BashTaskAppleScriptStart::processOfReply(
    const std::optional<Platform::AppleEventDescriptor>& reply)
{
    const std::optional<int32_t> pid = reply ? reply->int32Value() : std::nullopt;
    if (!pid)
        return std::nullopt;
    // Without its start time the process could be any later one of that id.
    const QStringList words = reply->words();
    bool ok = false;
    const uint64_t startTime = words.size() == 2 ? words.at(1).toULongLong(&ok) : 0;
    return ok ? std::optional(std::make_pair(*pid, startTime)) : std::nullopt;
}

// Without a process id there is nothing to wait for, so a failed start goes to readOutput at the
// first check.
bool BashTaskAppleScriptStart::isProcessFinished() const
{
    return !m_taskProcessId || !BSDProcess::isProcessRunning(*m_taskProcessId, m_taskStartTime);
}

void BashTaskAppleScriptStart::checkProcess()
{
    auto self = shared_from_this();
    if (isProcessFinished()) {
        Platform::DispatchQueue::global()->async([self] { self->readOutput(); });
        return;
    }
    // An ended process was handled above, so it wins over a time-out found at the same check. With
    // a limit of 10 seconds, the first check after more than 10 reports.
    if (m_timeout && m_timeoutStartDate
        && std::chrono::duration<double>(std::chrono::steady_clock::now() - *m_timeoutStartDate).count() > *m_timeout) {
        // Clearing the date keeps later checks from reporting the time-out again.
        m_timeoutStartDate.reset();
        reportResult(BashTaskExecutionResult(m_taskProcessId.has_value(), true, std::nullopt));
    }
    Platform::DispatchQueue::main()->after(kCheckInterval, [self] { self->checkProcess(); });
}

void BashTaskAppleScriptStart::readOutput()
{
    const bool performed = m_taskProcessId.has_value();
    BashTaskExecutionResult result(performed, false, std::nullopt);
    result.errors = BashTaskExecutionResult::errorsFromOutputFile(m_outputPath, m_recordMarker, &result.output);
    // Why it did not run, when the handler said; else the exit status
    // decides, whatever the output holds.
    if (!performed && m_handlerFailure)
        result.errors = QList<Platform::Error> { *m_handlerFailure };
    if (performed && !m_exitStatusPath.isEmpty()) {
        // The status error is added after the errors found in the output: one record there and a
        // failing status make a list of two.
        if (const auto status = BashTaskExecutionResult::errorOfExitStatusFile(m_exitStatusPath))
            result.errors = result.errors.value_or(QList<Platform::Error>()) << *status;
    }
    // The files have to be read before this point, because executionCompletion may remove the
    // folder that holds them.
    reportResult(result);
    if (m_executionCompletion)
        m_executionCompletion();
}

// The handler is tested and cleared on the main queue alone, so no lock is needed. After a
// time-out, the result from readOutput finds it empty and is dropped.
void BashTaskAppleScriptStart::reportResult(const BashTaskExecutionResult& result)
{
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self, result] {
        if (!self->m_resultHandler)
            return;
        const auto handler = std::move(self->m_resultHandler);
        self->m_resultHandler = nullptr;
        handler(result);
    });
}
