/*
 * Runs a loop on a serial queue that takes objects from a weakly held manager and passes them to
 * the worker. The trigger's cycle number ends it: a loop belongs to the cycle it was started with
 * and quits once the number differs. The dispatch group counts loops that are not idle, so enter
 * and leave must balance on each path.
 */
#include "Core/ObjectProcessorThread.h"

#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <chrono>

std::shared_ptr<ObjectProcessorThread> ObjectProcessorThread::create(
    const std::shared_ptr<ObjectProcessorThreadManager>& manager, const std::shared_ptr<ObjectProcessorWorker>& worker)
{
    auto thread = std::make_shared<ObjectProcessorThread>(PassKey {}, manager, worker);
    // Done here because no shared_ptr to the object exists yet inside its constructor.
    thread->m_controller->setListener(thread);
    return thread;
}

ObjectProcessorThread::ObjectProcessorThread(PassKey, const std::shared_ptr<ObjectProcessorThreadManager>& manager,
    const std::shared_ptr<ObjectProcessorWorker>& worker)
    : m_manager(manager)
    , m_workGroup(manager ? manager->getWorkDispatchGroup() : Platform::DispatchGroup::create())
    , m_workQueue(Platform::DispatchQueue::createSerial(QStringLiteral("ObjectProcessorThreaded work queue")))
    , m_controller(std::make_shared<StartStopTrigger>())
    , m_worker(worker)
{
}

void ObjectProcessorThread::onTriggerStarted(StartStopTrigger& trigger)
{
    if (&trigger == m_controller.get())
        startLoopWithCycleIndex(trigger.cycle());
}

void ObjectProcessorThread::onTriggerStopped(StartStopTrigger& trigger)
{
    // The loop sees the new cycle when it next looks; an idle one is woken
    // so that it need not sleep out its second first.
    if (&trigger == m_controller.get())
        wakeUp();
}

void ObjectProcessorThread::startLoopWithCycleIndex(uint32_t cycle)
{
    // Entered before queueing, so that the group already counts a loop that has yet to run.
    m_workGroup->enter();
    m_workQueue->async([self = shared_from_this(), cycle] { self->runLoop(cycle); });
}

void ObjectProcessorThread::runLoop(uint32_t cycle)
{
    while (m_controller->cycle() == cycle) {
        std::any object;
        {
            // Released at the end of this block, so neither the work nor the idle wait keeps the
            // pool alive.
            const std::shared_ptr<ObjectProcessorThreadManager> manager = m_manager.lock();
            // Without its pool nobody could ever stop the loop.
            if (!manager)
                break;
            object = manager->requestObjectForProcessor(*this);
        }
        if (object.has_value()) {
            if (m_worker)
                m_worker->performWorkForObject(object);
            continue;
        }
        // Idle: not counted as busy while waiting.
        m_workGroup->leave();
        waitIdle();
        m_workGroup->enter();
    }
    m_workGroup->leave();
}

void ObjectProcessorThread::waitIdle()
{
    std::unique_lock lock(m_idleMutex);
    // The flag preserves a wake-up sent before the wait began, which the condition variable alone
    // would lose.
    m_idleCondition.wait_for(
        lock, std::chrono::duration<double>(IdlePollInterval), [this] { return m_wakeUpRequested; });
    m_wakeUpRequested = false;
}

void ObjectProcessorThread::wakeUp()
{
    {
        std::lock_guard lock(m_idleMutex);
        m_wakeUpRequested = true;
    }
    m_idleCondition.notify_all();
}
