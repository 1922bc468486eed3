#include "Model/Extensions/ExtScannerLaunchAgents.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Platform/Dispatch/DispatchQueue.h"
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
        if (label.typeId() == QMetaType::QString && !label.toString().startsWith(QStringLiteral("com.apple.")))
            labels.append(label.toString());
    }
}

void ExtScannerLaunchAgents::loadLaunchdJobs()
{
    using Domain = Platform::LaunchdJobStore::Domain;
    QStringList labels;
    iterateOverJobs(Platform::LaunchdJobStore::copyAllJobDictionaries(Domain::User), labels);
    iterateOverJobs(Platform::LaunchdJobStore::copyAllJobDictionaries(Domain::System), labels);
    m_launchdJobs = labels;
}

QList<ExtScannerLaunchAgents::Folder> ExtScannerLaunchAgents::foldersToList() const
{
    const QString content = contentPath();
    const QFileInfo info(content);
    QList<Folder> folders { { content, false, false } };
    if (NSUserDefaultsSettings::searchFilesInSystemFolders())
        folders.append({ QStringLiteral("/Library/") + info.fileName(), true, false });
    // The user's own daemons folder holds jobs launchd loads as the user's.
    folders.append({ info.path() + QStringLiteral("/LaunchDaemons"), false, false });
    if (NSUserDefaultsSettings::searchFilesInSystemFolders())
        folders.append({ QStringLiteral("/Library/LaunchDaemons"), true, true });
    return folders;
}

void ExtScannerLaunchAgents::listFolder(const Folder& folder)
{
    const auto owner = group();
    Platform::Error error;
    const QStringList names = Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(folder.path, &error);
    for (const QString& name : names) {
        // The test is on the bare ending, as the file manager's names end.
        if (name == QLatin1String(".DS_Store") || !name.endsWith(QLatin1String("plist")))
            continue;
        const QString path = folder.path + QLatin1Char('/') + name;
        const std::optional<QVariant> plist = Platform::PropertyList::readFile(path);
        if (!plist || plist->typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap job = plist->toMap();
        const QVariant label = job.value(QStringLiteral("Label"));
        // The state is given at creation: an item off the main thread tells
        // nobody of its changes.
        const bool loaded = label.typeId() == QMetaType::QString && m_launchdJobs.contains(label.toString());
        const auto item = LaunchAgentExtItem::createWithPropertyList(owner, loaded, path, job);
        item->setCanBeDisabled(true);
        item->setIsSystem(folder.isSystem);
        item->setIsDaemon(folder.isDaemon);
        addItem(item);
    }
}

void ExtScannerLaunchAgents::scanWithCompletion(std::function<void()> completion)
{
    const auto done = [completion] {
        if (completion)
            Platform::DispatchQueue::main()->async(completion);
    };
    if (contentPath().isNull()) {
        done();
        return;
    }
    loadLaunchdJobs();
    const auto self = std::static_pointer_cast<ExtScannerLaunchAgents>(shared_from_this());
    Platform::DispatchQueue::global()->async([self, done] {
        for (const Folder& folder : self->foldersToList())
            self->listFolder(folder);
        done();
    });
}
