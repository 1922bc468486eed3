#pragma once

#include "Core/StartStopTrigger.h"

#include <any>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Platform {
class DispatchGroup;
class DispatchQueue;
} // namespace Platform

class ObjectProcessorThread;

// Processes the objects a pool hands out. One worker object may serve
// every worker of a pool, so it must then be safe for concurrent calls.
class ObjectProcessorWorker {
public:
    virtual ~ObjectProcessorWorker() = default;
    virtual void performWorkForObject(const std::any& object) = 0;
};

// What a worker needs of its pool.
class ObjectProcessorThreadManager {
public:
    virtual ~ObjectProcessorThreadManager() = default;
    // Counts the workers busy in their loop.
    virtual std::shared_ptr<Platform::DispatchGroup> getWorkDispatchGroup() = 0;
    // The next object, or an empty value when none waits.
    virtual std::any requestObjectForProcessor(ObjectProcessorThread& processor) = 0;
};

// One worker of a pool: a loop on a serial queue of its own that takes
// objects from the pool until its switch is stopped. An idle worker looks
// for objects once a second, and at once when woken.
class ObjectProcessorThread : public StartStopTriggerListener,
                              public std::enable_shared_from_this<ObjectProcessorThread> {
    struct PassKey { };

public:
    static constexpr double IdlePollInterval = 1.0;

    static std::shared_ptr<ObjectProcessorThread> create(const std::shared_ptr<ObjectProcessorThreadManager>& manager,
        const std::shared_ptr<ObjectProcessorWorker>& worker);
    ObjectProcessorThread(PassKey, const std::shared_ptr<ObjectProcessorThreadManager>& manager,
        const std::shared_ptr<ObjectProcessorWorker>& worker);

    const std::shared_ptr<StartStopTrigger>& getController() const { return m_controller; }
    void startLoopWithCycleIndex(uint32_t cycle);
    // Ends an idle wait early: objects arrived, or the loop must end.
    void wakeUp();

    void onTriggerStarted(StartStopTrigger& trigger) override;
    void onTriggerStopped(StartStopTrigger& trigger) override;

private:
    void runLoop(uint32_t cycle);
    void waitIdle();

    std::weak_ptr<ObjectProcessorThreadManager> m_manager;
    std::shared_ptr<Platform::DispatchGroup> m_workGroup;
    std::shared_ptr<Platform::DispatchQueue> m_workQueue;
    std::shared_ptr<StartStopTrigger> m_controller;
    std::shared_ptr<ObjectProcessorWorker> m_worker;

    std::mutex m_idleMutex;
    std::condition_variable m_idleCondition;
    bool m_wakeUpRequested = false;
};
