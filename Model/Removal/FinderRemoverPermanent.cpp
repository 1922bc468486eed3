#include "Model/Removal/FinderRemoverPermanent.h"

#include "Model/Removal/CheckedRemovePermanentlyScript.h"
#include "Model/Removal/FinderRemoveDataInfo.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"

bool FinderRemoverPermanent::start()
{
    if (!FinderRemover::start())
        return false;
    QList<CheckedRemovePermanentlyScript::Entry> entries;
    for (const auto& info : describeItems())
        entries.append({ info->path(), info->referenceURL().identity() });
    launch(CheckedRemovePermanentlyScript::make(entries));
    return true;
}

void FinderRemoverPermanent::handleTaskResult(const BashTaskExecutionResult& result)
{
    if (!result.taskPerformed) {
        if (const auto target = listener())
            target->onUserWasnotAllowedExecuteRemover(shared_from_this(), firstErrorOf(result));
    }
    checkRemovedItems();
}
