/*
 * Turns launchd job property lists from two to four folders into items marked as loaded or not. A
 * scan first takes a snapshot of the labels launchd holds, then lists the folders, parses the
 * files on several threads and hands the items on one by one. The parsing threads look labels up
 * in the snapshot without its lock, so the snapshot has to be finished before the listing starts.
 */
#include "Model/Extensions/ExtScannerLaunchAgents.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Slices.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"

#include <QFileInfo>

void ExtScannerLaunchAgents::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    setDelegate(delegate);
    scanWithCompletion(std::move(completion));
}

void ExtScannerLaunchAgents::iterateOverJobs(const QList<QVariantMap>& jobs, QStringList& labels)
{
    for (const QVariantMap& job : jobs) {
        const QVariant label = job.value(QStringLiteral("Label"));
        // A job without the key gives an invalid variant, which fails the type test and is
        // skipped. "com.example.agent" is kept, "com.apple.agent" is not.
        if (label.typeId() == QMetaType::QString && !label.toString().startsWith(QStringLiteral("com.apple.")))
            labels.append(label.toString());
    }
}

void ExtScannerLaunchAgents::loadLaunchdJobs()
{
    using Domain = Platform::LaunchdJobStore::Domain;
    QStringList labels;
    // Both domains feed one list, so a label loaded in either marks a file as loaded, whichever
    // folder the file is in.
    iterateOverJobs(Platform::LaunchdJobStore::copyAllJobDictionaries(Domain::User), labels);
    iterateOverJobs(Platform::LaunchdJobStore::copyAllJobDictionaries(Domain::System), labels);
    // The lock is taken only after both queries, so a caller of launchdJobs() never waits for
    // launchd. The list keeps duplicates, the set folds them.
    std::lock_guard lock(m_jobsLock);
    m_launchdJobs = labels;
    m_loadedLabels = QSet<QString>(labels.begin(), labels.end());
}

QStringList ExtScannerLaunchAgents::launchdJobs() const
{
    std::lock_guard lock(m_jobsLock);
    return m_launchdJobs;
}

QList<ExtScannerLaunchAgents::Folder> ExtScannerLaunchAgents::foldersToList() const
{
    const QString content = contentPath();
    const QFileInfo info(content);
    // The other paths derive from this one: "/Users/me/Library/LaunchAgents" gives
    // "/Library/LaunchAgents" by its last name and "/Users/me/Library/LaunchDaemons" by its
    // parent. The content path must not end in a slash, as the last name would then be empty.
    QList<Folder> folders { { content, false, false } };
    if (NSUserDefaultsSettings::searchFilesInSystemFolders())
        folders.append({ QStringLiteral("/Library/") + info.fileName(), true, false });
    // The user's own daemons folder holds jobs launchd loads as the user's.
    folders.append({ info.path() + QStringLiteral("/LaunchDaemons"), false, false });
    if (NSUserDefaultsSettings::searchFilesInSystemFolders())
        folders.append({ QStringLiteral("/Library/LaunchDaemons"), true, true });
    return folders;
}

QList<ExtScannerLaunchAgents::JobFile> ExtScannerLaunchAgents::listFolder(const Folder& folder) const
{
    QList<JobFile> files;
    Platform::Error error;
    const QStringList names = Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(folder.path, &error);
    for (const QString& name : names) {
        // The test is on the bare ending, as the file manager's names end.
        if (name == QLatin1String(".DS_Store") || !name.endsWith(QLatin1String("plist")))
            continue;
        files.append({ folder.path + QLatin1Char('/') + name, folder });
    }
    return files;
}

std::shared_ptr<LaunchAgentExtItem> ExtScannerLaunchAgents::itemForFile(
    const std::shared_ptr<GenericExtGroup>& owner, const JobFile& file) const
{
    const std::optional<QVariant> plist = Platform::PropertyList::readFile(file.path);
    // A null result leaves an empty slot in listJobs(), which passes over it, so one unreadable
    // file does not end the scan.
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap job = plist->toMap();
    const QVariant label = job.value(QStringLiteral("Label"));
    // The state is given at creation: an item off the main thread tells
    // nobody of its changes.
    const bool loaded = label.typeId() == QMetaType::QString && m_loadedLabels.contains(label.toString());
    const auto item = LaunchAgentExtItem::createWithPropertyList(owner, loaded, file.path, job);
    item->setCanBeDisabled(true);
    item->setIsSystem(file.folder.isSystem);
    item->setIsDaemon(file.folder.isDaemon);
    return item;
}

void ExtScannerLaunchAgents::listJobs()
{
    QList<JobFile> files;
    for (const Folder& folder : foldersToList())
        files.append(listFolder(folder));
    // Reading the files and making their items is most of the scan: a few
    // threads share it, and the items are handed on in the folders' order.
    const auto owner = group();
    // One null slot per file, made up front: each thread writes only the slot of its own index, so
    // no lock is needed, and reading the slots by index restores the folders' order. The loop
    // below relies on all slices being done by then.
    std::vector<std::shared_ptr<LaunchAgentExtItem>> items(size_t(files.size()));
    Platform::performInSlices(items.size(), ItemThreads,
        [this, &owner, &files, &items](size_t index) { items[index] = itemForFile(owner, files[qsizetype(index)]); });
    for (const auto& item : items) {
        if (item)
            addItem(item);
    }
}

void ExtScannerLaunchAgents::scanWithCompletion(std::function<void()> completion)
{
    // The shared pointer goes into the queued work and keeps the scanner alive until the
    // completion has been handed on.
    const auto self = std::static_pointer_cast<ExtScannerLaunchAgents>(shared_from_this());
    const auto done = [self, completion] { self->completeWith(completion); };
    // Without a folder neither launchd nor the disk is asked, and the completion is handed on
    // straight from the caller's thread.
    if (contentPath().isNull()) {
        done();
        return;
    }
    Platform::DispatchQueue::global()->async([self, done] {
        // The labels come first, because itemForFile() fixes each item's loaded state from them
        // when it makes the item.
        self->loadLaunchdJobs();
        self->listJobs();
        done();
    });
}
