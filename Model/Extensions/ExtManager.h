#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <set>

class ExtGroups;
class GenericExtItem;

// The shared owner of the extension groups.
class ExtManager : public std::enable_shared_from_this<ExtManager> {
public:
    // Made once, on the first call, whatever the thread.
    static std::shared_ptr<ExtManager> sharedManager();

    std::shared_ptr<ExtGroups> extGroups() const;
    // The groups the extension kinds build, the core groups hidden unless
    // the user chose to see them; main thread.
    void setExtGroups(std::shared_ptr<ExtGroups> groups);
    // The items selected for removal in every group, hidden ones included.
    std::set<std::shared_ptr<GenericExtItem>> buildRemoveList() const;

    // Looks into the application's "Contents/PlugIns" for browser app
    // extensions and registers each one found; any thread.
    void findSafariExtensionsForAppPath(const QString& path);
    void checkSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppPath);
    // Main thread.
    void addSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppAtPath);
    // Empties the paths examined in the last scan.
    void prepareForFutureRefresh();
    // Refreshes the groups one after another, then calls the completion
    // once (at once, on the calling thread, when there are no groups).
    void refreshGroupsWithCompletion(const std::function<void()>& completion);
    // Searches the groups' related files one after another, then calls the
    // completion once (at once when there are no groups).
    void searchDependenciesWithCompletion(const std::function<void()>& completion);

    ExtManager();

private:
    std::shared_ptr<ExtGroups> m_extGroups;
    mutable std::mutex m_lock;
    QSet<QString> m_processedSafariExtensionPaths;
};
