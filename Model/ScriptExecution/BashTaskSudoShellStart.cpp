/*
 * Queues the invocation on the shared manager's privileged launcher and keeps no state of its own.
 */
#include "Model/ScriptExecution/BashTaskSudoShellStart.h"

#include "Model/ScriptExecution/BashSudoLauncher.h"
#include "Model/ScriptExecution/BashTasksManager.h"

void BashTaskSudoShellStart::start(const BashTaskStartInvocation& invocation)
{
    BashTasksManager::shared()->sudoLauncher()->enqueue(invocation);
}
