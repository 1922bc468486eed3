#pragma once

#include "Model/Extensions/ExtScannerForGroup.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>

class ExtScannerDelegate;
class GenericExtGroup;
class GenericExtItem;
class LaunchAgentExtItem;

// Lists the launchd job property lists of the user's LaunchAgents folder
// (the content path), the system's LaunchAgents folder, the LaunchDaemons
// folder of the user's Library and the system's LaunchDaemons folder, each
// as an item that is enabled while its job is loaded. The loaded jobs are
// read as the scan starts, on a global queue, which then lists the folders;
// a few threads read the job files, and the items come in the folders'
// order.
class ExtScannerLaunchAgents : public ExtScannerForGroup {
public:
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    // The completion runs once, on the main queue, after the last item.
    void scanWithCompletion(std::function<void()> completion);
    void loadLaunchdJobs();
    // Adds each job's "Label" text but those of the system ("com.apple.").
    static void iterateOverJobs(const QList<QVariantMap>& jobs, QStringList& labels);

    // The labels of the last loadLaunchdJobs(); any thread.
    QStringList launchdJobs() const;

private:
    struct Folder {
        QString path;
        bool isSystem;
        bool isDaemon;
    };
    struct JobFile {
        QString path;
        Folder folder;
    };
    static constexpr size_t ItemThreads = 4;
    QList<Folder> foldersToList() const;
    QList<JobFile> listFolder(const Folder& folder) const;
    void listJobs();
    // None for a file that is no dictionary.
    std::shared_ptr<LaunchAgentExtItem> itemForFile(
        const std::shared_ptr<GenericExtGroup>& owner, const JobFile& file) const;

    mutable std::mutex m_jobsLock; // guards the labels
    QStringList m_launchdJobs;
    // The same labels, for the look-up of each job file.
    QSet<QString> m_loadedLabels;
};
