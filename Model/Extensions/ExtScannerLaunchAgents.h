#pragma once

#include "Model/Extensions/ExtScannerForGroup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>

class ExtScannerDelegate;
class GenericExtGroup;
class GenericExtItem;

// Lists the launchd job property lists of the user's LaunchAgents folder
// (the content path), the system's LaunchAgents folder, the LaunchDaemons
// folder of the user's Library and the system's LaunchDaemons folder, each
// as an item that is enabled while its job is loaded. The loaded jobs are
// read where the scan starts; the folders are walked on a global queue.
class ExtScannerLaunchAgents : public ExtScannerForGroup {
public:
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    // The completion runs once, on the main queue, after the last item.
    void scanWithCompletion(std::function<void()> completion);
    void loadLaunchdJobs();
    // Adds each job's "Label" text but those of the system ("com.apple.").
    static void iterateOverJobs(const QList<QVariantMap>& jobs, QStringList& labels);

    const QStringList& launchdJobs() const { return m_launchdJobs; }

private:
    struct Folder {
        QString path;
        bool isSystem;
        bool isDaemon;
    };
    QList<Folder> foldersToList() const;
    void listFolder(const Folder& folder);

    QStringList m_launchdJobs;
};
