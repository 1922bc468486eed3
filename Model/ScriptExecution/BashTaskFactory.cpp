/*
 * Hands a script's description to the shared task manager as a new BashTask, and makes a
 * description holding only the script.
 */
#include "Model/ScriptExecution/BashTaskFactory.h"

#include "Model/ScriptExecution/BashTask.h"
#include "Model/ScriptExecution/BashTasksManager.h"

void BashTaskFactory::runBashTask() const
{
    BashTasksManager::shared()->runTask(std::make_shared<BashTask>(*this));
}

BashTaskFactory makeBashTaskFactory(std::shared_ptr<BashScript> script)
{
    BashTaskFactory factory;
    factory.bashScript = std::move(script);
    return factory;
}
