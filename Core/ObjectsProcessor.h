#pragma once

#include "Core/ObjectProcessorThread.h"
#include "Core/StartStopTrigger.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {
class DispatchGroup;
class DispatchQueue;
} // namespace Platform

class ObjectsProcessor;

class ObjectProcessorDelegate {
public:
    virtual ~ObjectProcessorDelegate() = default;
    // Asked once per worker when the pool is created; may answer the same
    // object every time.
    virtual std::shared_ptr<ObjectProcessorWorker> createWorker() = 0;
    // Both told on the pool's work queue.
    virtual void onObjectsProcessorWorkBegin(ObjectsProcessor& /*processor*/) { }
    virtual void onObjectsProcessorWorkCompleted(ObjectsProcessor& /*processor*/) { }
};

// A pool of workers, each on a serial queue of its own, that take the
// objects added to the pool one at a time, the most recently added first.
// The delegate hears when work begins and when every object is done.
//
// With auto start the first object added to an idle pool starts it;
// otherwise the pool waits for its controller's start. A stop of the
// controller ends the workers' loops after the object in hand; objects
// still waiting stay for the next start.
//
// Nothing runs while the pool is idle: its workers' loops have ended, and
// the completion check waits on the workers instead of polling.
class ObjectsProcessor : public ObjectProcessorThreadManager,
                         public StartStopTriggerListener,
                         public std::enable_shared_from_this<ObjectsProcessor> {
    struct PassKey { };

public:
    // A fresh look at waiting objects while every worker is idle: the
    // workers have been woken and need a moment to take them.
    static constexpr double RecheckDelay = 0.05;

    static std::shared_ptr<ObjectsProcessor> create(
        int32_t countOfWorkers, const std::shared_ptr<ObjectProcessorDelegate>& delegate, bool autoStart);
    ObjectsProcessor(PassKey, const std::shared_ptr<ObjectProcessorDelegate>& delegate, bool autoStart);
    ~ObjectsProcessor() override;

    const std::shared_ptr<StartStopTrigger>& getController() const { return m_controller; }

    void addObject(std::any object);
    void addObjects(std::vector<std::any> objects);

    // Between a start and the completion of the work.
    bool isWorking() const { return m_isWorking.load(); }
    bool isProcessorWorking() const { return isWorking(); }

    std::shared_ptr<Platform::DispatchGroup> getWorkDispatchGroup() override { return m_workGroup; }
    std::any requestObjectForProcessor(ObjectProcessorThread& processor) override;

    void onTriggerStarted(StartStopTrigger& trigger) override;
    void onTriggerStopped(StartStopTrigger& trigger) override;

private:
    void appendObjects(std::vector<std::any> objects);
    void checkIsWorkCompleted();
    void scheduleIsWorkCompletedCheck();
    void wakeWorkers();

    std::weak_ptr<ObjectProcessorDelegate> m_delegate;
    const bool m_autoStart;
    bool m_autoStartNeeded; // touched on the work queue only
    std::vector<std::shared_ptr<ObjectProcessorThread>> m_workers;
    std::vector<std::any> m_objectsForWork; // a stack: the last added is taken first
    std::shared_ptr<Platform::DispatchGroup> m_workGroup;
    std::shared_ptr<Platform::DispatchQueue> m_workQueue;
    std::shared_ptr<StartStopTrigger> m_controller;
    std::recursive_mutex m_objectsLock;
    std::atomic<bool> m_isWorking { false };
};
