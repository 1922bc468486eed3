#include "Core/ObjectsProcessor.h"

#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"

std::shared_ptr<ObjectsProcessor> ObjectsProcessor::create(
    int32_t countOfWorkers, const std::shared_ptr<ObjectProcessorDelegate>& delegate, bool autoStart)
{
    auto processor = std::make_shared<ObjectsProcessor>(PassKey {}, delegate, autoStart);
    processor->m_controller->setListener(processor);
    for (int32_t index = 0; index < countOfWorkers; ++index) {
        const std::shared_ptr<ObjectProcessorWorker> worker = delegate ? delegate->createWorker() : nullptr;
        processor->m_workers.push_back(ObjectProcessorThread::create(processor, worker));
    }
    return processor;
}

ObjectsProcessor::ObjectsProcessor(PassKey, const std::shared_ptr<ObjectProcessorDelegate>& delegate, bool autoStart)
    : m_delegate(delegate)
    , m_autoStart(autoStart)
    , m_autoStartNeeded(autoStart)
    , m_workGroup(Platform::DispatchGroup::create())
    , m_workQueue(Platform::DispatchQueue::createSerial(QStringLiteral("ObjectsProcessor work queue")))
    , m_controller(std::make_shared<StartStopTrigger>())
{
}

ObjectsProcessor::~ObjectsProcessor()
{
    // The loops hold their workers, not the pool: end them here.
    for (const auto& worker : m_workers)
        worker->getController()->stop();
}

void ObjectsProcessor::addObject(std::any object)
{
    std::vector<std::any> objects;
    objects.push_back(std::move(object));
    addObjects(std::move(objects));
}

void ObjectsProcessor::addObjects(std::vector<std::any> objects)
{
    m_workQueue->async([weakSelf = weak_from_this(), objects = std::move(objects)]() mutable {
        if (const auto self = weakSelf.lock())
            self->appendObjects(std::move(objects));
    });
}

void ObjectsProcessor::appendObjects(std::vector<std::any> objects)
{
    {
        std::lock_guard lock(m_objectsLock);
        for (auto& object : objects)
            m_objectsForWork.push_back(std::move(object));
        if (m_autoStartNeeded)
            m_controller->start();
    }
    wakeWorkers();
}

std::any ObjectsProcessor::requestObjectForProcessor(ObjectProcessorThread& /*processor*/)
{
    std::lock_guard lock(m_objectsLock);
    if (m_objectsForWork.empty())
        return {};
    std::any object = std::move(m_objectsForWork.back());
    m_objectsForWork.pop_back();
    return object;
}

void ObjectsProcessor::onTriggerStarted(StartStopTrigger& trigger)
{
    if (&trigger != m_controller.get())
        return;
    m_workQueue->async([weakSelf = weak_from_this()] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        self->m_isWorking = true;
        self->m_autoStartNeeded = false;
        if (const auto delegate = self->m_delegate.lock())
            delegate->onObjectsProcessorWorkBegin(*self);
        for (const auto& worker : self->m_workers)
            worker->getController()->start();
        self->scheduleIsWorkCompletedCheck();
    });
}

void ObjectsProcessor::onTriggerStopped(StartStopTrigger& trigger)
{
    if (&trigger != m_controller.get())
        return;
    m_workQueue->async([weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock()) {
            for (const auto& worker : self->m_workers)
                worker->getController()->stop();
        }
    });
}

void ObjectsProcessor::scheduleIsWorkCompletedCheck()
{
    // Runs as soon as no worker is inside its work: waiting on the group
    // costs nothing while workers are busy.
    m_workGroup->notify(m_workQueue, [weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock())
            self->checkIsWorkCompleted();
    });
}

void ObjectsProcessor::checkIsWorkCompleted()
{
    // Stopped by hand: the workers are gone and the objects wait for the
    // next start, which schedules a check of its own. Looking again now
    // would only go round in circles.
    if (m_controller->isPaused())
        return;

    std::unique_lock lock(m_objectsLock);
    if (!m_objectsForWork.empty()) {
        // A pool without workers can never take them; checking again would
        // only keep the queue busy.
        if (m_workers.empty())
            return;
        // Every worker is idle although objects wait: they were added
        // while the workers slept. Wake them, and look again once they had
        // the time to take the objects; the group alone would answer at once.
        lock.unlock();
        wakeWorkers();
        m_workQueue->after(RecheckDelay, [weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock())
                self->scheduleIsWorkCompletedCheck();
        });
        return;
    }
    if (!m_workGroup->wait(0)) {
        // A worker is busy with the last object.
        scheduleIsWorkCompletedCheck();
        return;
    }

    m_controller->stop();
    m_objectsForWork.clear();
    m_isWorking = false;
    m_autoStartNeeded = m_autoStart;
    lock.unlock();
    if (const auto delegate = m_delegate.lock())
        delegate->onObjectsProcessorWorkCompleted(*this);
}

void ObjectsProcessor::wakeWorkers()
{
    for (const auto& worker : m_workers)
        worker->wakeUp();
}
