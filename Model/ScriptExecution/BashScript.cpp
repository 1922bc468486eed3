/*
 * Picks the queue for building a script; the queued block holds the script, so it lives until its
 * text is handed on.
 */
#include "Model/ScriptExecution/BashScript.h"

#include "Platform/Dispatch/DispatchQueue.h"

void buildScriptInBackgroundIfAllowed(
    const std::shared_ptr<BashScript>& script, std::function<void(const QString& text)> continuation)
{
    const auto queue
        = script->allowBackgroundBuild() ? Platform::DispatchQueue::global() : Platform::DispatchQueue::main();
    queue->async([script, continuation = std::move(continuation)] { continuation(script->buildScript()); });
}
