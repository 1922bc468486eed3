/*
 * Looks up processes in a freshly read process table, matching id and start time together.
 */
#include "Model/ScriptExecution/BSDProcess.h"

std::optional<std::vector<Platform::ProcessRecord>> BSDProcess::processList()
{
    return Platform::ProcessList::processList();
}

bool BSDProcess::isProcessRunning(pid_t pid, uint64_t startTime)
{
    const auto list = processList();
    if (!list)
        return false;
    // The first record with the id decides: a different start time means the id was reused.
    for (const Platform::ProcessRecord& record : *list) {
        if (record.pid == pid)
            return record.startTime == startTime && !record.isZombie();
    }
    return false;
}
