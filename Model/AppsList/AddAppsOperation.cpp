/*
 * Collects application paths with the action wanted for each, gets the manager to list them, then
 * applies the actions. Performing goes one of three ways: straight to the tasks when every path is
 * already found, into the manager's delayed tasks while a scan runs, or through a partial rescan
 * that calls the last step when done. Tasks are applied in the order they were added, each
 * reporting to its own handler before the operation's completion is called.
 */
#include "Model/AppsList/AddAppsOperation.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AddAppTask.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QVariant>

#include <algorithm>

void AddAppsOperation::addTaskForPath(const QString& path)
{
    auto task = AddAppTask::init();
    task->path = path;
    addTask(task);
}

void AddAppsOperation::addTaskForPath(const QString& path, bool andUninstall, bool orReset, bool turnOnSelectedFilter,
    std::function<void(bool)> withCompletion)
{
    auto task = AddAppTask::init();
    task->path = path;
    task->isNeedUninstall = andUninstall;
    task->isNeedReset = orReset;
    task->isNeedTurnOnSelectedFilter = turnOnSelectedFilter;
    task->completionHandler = std::move(withCompletion);
    addTask(task);
}

void AddAppsOperation::addTaskForUninstallPathFromTrash(const QString& path)
{
    auto task = AddAppTask::init();
    task->path = path;
    task->isFromTrash = true;
    task->isNeedUninstall = true;
    task->isNeedTurnOnSelectedFilter = true;
    addTask(task);
}

void AddAppsOperation::addTask(const std::shared_ptr<AddAppTask>& task)
{
    // Compares pointers, not paths: two separate tasks for one path both stay, and both are
    // applied.
    if (task && std::find(m_arrTasks.begin(), m_arrTasks.end(), task) == m_arrTasks.end())
        m_arrTasks.push_back(task);
}

QStringList AddAppsOperation::getPaths() const
{
    QStringList paths;
    for (const auto& task : m_arrTasks)
        paths << task->path;
    return paths;
}

bool AddAppsOperation::isContainsApps(const QStringList& paths, const std::shared_ptr<AppsListManager>& inListManager)
{
    // An empty list gives true even without a manager; with at least one path, a missing manager
    // gives false.
    return std::all_of(paths.begin(), paths.end(),
        [&](const QString& path) { return inListManager && inListManager->findAppItemByAppPath(path) != nullptr; });
}

void AddAppsOperation::performForManager(
    const std::shared_ptr<AppsListManager>& manager, const Completion& withCompletion)
{
    if (isEmptyOperation() || !manager) {
        if (withCompletion)
            withCompletion();
        return;
    }
    // The callbacks below capture this pointer, so the operation outlives a caller that drops it
    // during a scan. It needs an operation owned by a shared_ptr, as init() makes it.
    const auto self = shared_from_this();
    const QStringList paths = getPaths();
    if (isContainsApps(paths, manager)) {
        performAfterRefindLogicWithManager(manager, withCompletion);
        return;
    }
    if (manager->isScanning()) {
        // A partial rescan cannot start now; the operation waits for the
        // running scan like any other held request.
        manager->addDelayedTask([self, manager, withCompletion] { self->performForManager(manager, withCompletion); });
        return;
    }
    // The paths are not checked again after the rescan: one that is still missing reports false to
    // its handler instead of starting another rescan, so a path with no application cannot loop.
    manager->refindDependenciesIncludingApps(
        paths, [self, manager, withCompletion] { self->performAfterRefindLogicWithManager(manager, withCompletion); });
}

void AddAppsOperation::performAfterRefindLogicWithManager(
    const std::shared_ptr<AppsListManager>& manager, const Completion& withCompletion)
{
    for (const auto& task : m_arrTasks) {
        const auto app = manager ? manager->findAppItemByAppPath(task->path) : nullptr;
        if (app) {
            const auto container = app->dependenciesContainer();
            // Uninstall wins when both flags are set; the reset is then skipped.
            if (task->isNeedUninstall) {
                const auto list = app->getDependencies();
                const auto executables
                    = list ? list->getGroupWithName(AppDependencyGroup::GetBinariesGroupName()) : nullptr;
                // The bundle at the task's own path is selected first, so it is already selected
                // when the container completes the removal selection.
                if (const auto bundle = executables ? executables->getItemWithPath(task->path) : nullptr)
                    bundle->setSelection(true);
                if (container)
                    container->performCompleteRemoveSelection();
            } else if (task->isNeedReset) {
                if (container)
                    container->performResetSelectionWithResetPreviousState(true);
            }
            // Independent of the two actions above: a task with only this flag still posts, but
            // one whose application was not found does not.
            if (task->isNeedTurnOnSelectedFilter) {
                Platform::NotificationCenter::defaultCenter().post(
                    TurnOnSelectedFilterAndSelectRowForFileNotificationName(),
                    QVariantMap { { QStringLiteral("item"), QVariant::fromValue(app) } });
            }
        }
        if (task->completionHandler)
            task->completionHandler(app != nullptr);
    }
    if (withCompletion)
        withCompletion();
}
