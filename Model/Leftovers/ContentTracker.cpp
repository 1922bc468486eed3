/*
 * Moves a tracking file's content between disk, m_contentData and the behaviour. Loading turns the
 * bytes into data and hands it to the behaviour; saving asks the behaviour to fill the data and
 * writes the archive of it. An update has two halves, prepareUpdate on the caller's thread and
 * updateOnTrackingQueue on the shared serial queue, and the first must come before the second.
 */
#include "Model/Leftovers/ContentTracker.h"

#include "Core/PathsGenerator.h"
#include "Model/Leftovers/ContentTrackingData.h"
#include "Model/Leftovers/ItemsContentTrackingBehaviour.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/PrivateFolder.h"

std::shared_ptr<Platform::DispatchQueue> ContentTracker::trackingQueue()
{
    static const std::shared_ptr<Platform::DispatchQueue> queue
        = Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.contenttracking"));
    return queue;
}

std::shared_ptr<ContentTracker> ContentTracker::initWithTrackingBehaviour(
    std::shared_ptr<ItemsContentTrackingBehaviour> behaviour, const QString& folder, const QString& fileName)
{
    auto tracker = std::make_shared<ContentTracker>(PassKey {}, std::move(behaviour), folder, fileName);
    // The listener is the tracker's own shared pointer, which does not exist yet inside the
    // constructor, so the link is made here.
    tracker->m_trackingBehaviour->setListener(tracker);
    trackingQueue();
    return tracker;
}

ContentTracker::ContentTracker(
    PassKey, std::shared_ptr<ItemsContentTrackingBehaviour> behaviour, QString folder, QString fileName)
    : m_trackingBehaviour(std::move(behaviour))
    , m_contentData(std::make_shared<ContentTrackingData>())
    , m_folder(std::move(folder))
    , m_fileName(std::move(fileName))
{
}

QString ContentTracker::storagePath() const
{
    return m_folder.isEmpty() ? QString() : PathsGenerator::joinPath(m_folder, m_fileName);
}

void ContentTracker::loadContentWithCompletion(const Completion& completion)
{
    // The job holds the tracker itself, so the tracker stays alive until the queue has run it.
    const auto self = shared_from_this();
    trackingQueue()->async([self, completion] {
        self->loadContentOnTrackingQueue();
        if (completion)
            Platform::dispatchAsyncMain(completion);
    });
}

void ContentTracker::loadContentOnTrackingQueue()
{
    std::optional<QByteArray> bytes;
    if (!m_folder.isEmpty()) {
        const Platform::PrivateFolder folder = Platform::PrivateFolder::open(m_folder);
        bytes = folder.readOwnFile(m_fileName, kMaximumFileSize);
    }
    // Called without bytes too: the data then still counts as loaded, so a missing file is not
    // looked for again at the next update.
    m_contentData->loadFromData(bytes);
    m_trackingBehaviour->preloadInfo(*m_contentData);
}

void ContentTracker::prepareUpdate()
{
    resetInfo();
    m_trackingBehaviour->collectInfoForUpdate();
}

void ContentTracker::updateOnTrackingQueue()
{
    // Tested on the queue rather than before posting, so a load queued earlier has finished and
    // the file is not read twice.
    if (!m_contentData->isLoaded())
        loadContentOnTrackingQueue();
    m_trackingBehaviour->updateInfo();
}

void ContentTracker::updateContentWithCompletion(const Completion& completion)
{
    prepareUpdate();
    const auto self = shared_from_this();
    trackingQueue()->async([self, completion] {
        self->updateOnTrackingQueue();
        if (completion)
            Platform::dispatchAsyncMain(completion);
    });
}

void ContentTracker::resetInfo()
{
    m_trackingBehaviour->resetInfo();
}

void ContentTracker::onContentTrackingBehaviourNeedSave(ContentTrackingBehaviour&)
{
    const auto self = shared_from_this();
    trackingQueue()->async([self] {
        // saveTo comes before the test because setObject is what raises the changed flag.
        self->m_trackingBehaviour->saveTo(*self->m_contentData);
        if (!self->m_contentData->isChanged())
            return;
        const QByteArray bytes = self->m_contentData->toData();
        self->m_contentData->removeChangedFlag();
        if (self->m_folder.isEmpty() || bytes.isEmpty())
            return;
        // A failed write is tried again at the next save.
        Platform::PrivateFolder::open(self->m_folder).replaceFile(self->m_fileName, bytes);
    });
}
