#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AddAppTask;
class AppsListManager;

// Applications to find in the lists and act on, one task per path. Main
// thread only.
//
// Every operation that is performed ends with one call of its completion,
// also when it holds no task, and every task's own completion is called
// once, with false when its application was not found.
class AddAppsOperation : public std::enable_shared_from_this<AddAppsOperation> {
public:
    using Completion = std::function<void()>;
    using Tasks = std::vector<std::shared_ptr<AddAppTask>>;

    static std::shared_ptr<AddAppsOperation> init() { return std::make_shared<AddAppsOperation>(); }

    void addTaskForPath(const QString& path);
    void addTaskForPath(const QString& path, bool andUninstall, bool orReset, bool turnOnSelectedFilter,
        std::function<void(bool)> withCompletion);
    void addTaskForUninstallPathFromTrash(const QString& path);
    // A task already held is not added twice.
    void addTask(const std::shared_ptr<AddAppTask>& task);

    bool isEmptyOperation() const { return m_arrTasks.empty(); }
    const Tasks& getTasks() const { return m_arrTasks; }
    QStringList getPaths() const;

    // Finds the tasks' applications (a partial rescan first when one is not
    // listed yet), applies each task, then calls the completion.
    void performForManager(const std::shared_ptr<AppsListManager>& manager, const Completion& withCompletion);
    // True when the manager finds an application item for every path (for
    // no path too).
    static bool isContainsApps(const QStringList& paths, const std::shared_ptr<AppsListManager>& inListManager);
    void performAfterRefindLogicWithManager(
        const std::shared_ptr<AppsListManager>& manager, const Completion& withCompletion);

    static QString TurnOnSelectedFilterAndSelectRowForFileNotificationName()
    {
        return QStringLiteral("TurnOnSelectedFilterAndSelectRowForFile");
    }

private:
    Tasks m_arrTasks;
};
