#include "Model/Leftovers/ContentTrackerManager.h"

#include "Core/PathsGenerator.h"
#include "Model/Leftovers/ContentTracker.h"
#include "Model/Leftovers/ExtensionsContentTrackingBehaviour.h"
#include "Model/Leftovers/RemainsContentTrackingBehaviour.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/PrivateFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Main thread, as the manager.
std::unique_ptr<ContentTrackerManager>& sharedManager()
{
    static std::unique_ptr<ContentTrackerManager> manager;
    return manager;
}

} // namespace

ContentTrackerManager& ContentTrackerManager::sharedInstance()
{
    std::unique_ptr<ContentTrackerManager>& manager = sharedManager();
    if (!manager)
        manager = std::make_unique<ContentTrackerManager>(generateTrackersFolderURL());
    return *manager;
}

void ContentTrackerManager::forgetSharedInstanceForTesting()
{
    sharedManager().reset();
}

ContentTrackerManager::ContentTrackerManager(const QString& trackersFolder)
    : m_trackersFolder(trackersFolder)
{
    m_remainsContentTracker
        = addTrackerWithBehaviour(std::make_shared<RemainsContentTrackingBehaviour>(), QStringLiteral("remains"));
    m_extensionsContentTracker
        = addTrackerWithBehaviour(std::make_shared<ExtensionsContentTrackingBehaviour>(), QStringLiteral("extensions"));
}

QString ContentTrackerManager::generateTrackersFolderURL()
{
    const QString support = PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport();
    if (support.isEmpty())
        return {};
    const QString folder = PathsGenerator::joinPath(support, QStringLiteral("ContentInfo"));
    // Anything but a real folder there (a file, a link, whatever it points
    // to) gives way to one; a link is removed, never what it names.
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat info { };
    if (::lstat(encoded.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
        ::unlink(encoded.constData());
    return Platform::PrivateFolder::openCreating(folder).isOpen() ? folder : QString();
}

std::shared_ptr<ContentTracker> ContentTrackerManager::addTrackerWithBehaviour(
    std::shared_ptr<ItemsContentTrackingBehaviour> behaviour, const QString& name)
{
    auto tracker = ContentTracker::initWithTrackingBehaviour(
        std::move(behaviour), m_trackersFolder, name + QStringLiteral(".dat"));
    m_trackers.push_back(tracker);
    return tracker;
}

void ContentTrackerManager::updateInfoWithCompletion(const Completion& completion)
{
    // One trip to the tracking queue and back for every tracker: each trip
    // waits for the queue's thread and then for a turn of the main loop,
    // at the end of every scan.
    for (const auto& tracker : m_trackers)
        tracker->prepareUpdate();
    ContentTracker::trackingQueue()->async([trackers = m_trackers, completion] {
        for (const auto& tracker : trackers)
            tracker->updateOnTrackingQueue();
        if (completion)
            Platform::dispatchAsyncMain(completion);
    });
}

void ContentTrackerManager::resetInfo()
{
    for (const auto& tracker : m_trackers)
        tracker->resetInfo();
}

std::shared_ptr<ItemsContentTrackingBehaviour> ContentTrackerManager::remainsContentInfo() const
{
    return m_remainsContentTracker->info();
}

std::shared_ptr<ItemsContentTrackingBehaviour> ContentTrackerManager::extensionsContentInfo() const
{
    return m_extensionsContentTracker->info();
}
