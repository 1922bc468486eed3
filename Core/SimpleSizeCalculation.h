#pragma once

#include "Core/ObjectProcessorThread.h"
#include "Core/ObjectsProcessor.h"

#include <QString>

#include <any>
#include <cstdint>
#include <memory>

class SimpleSizeCalculationTask;

// Measures single paths handed to it as tasks, on a pool of 4 workers, and
// tells each task's listener on the main queue. A folder is walked like
// the size calculation walks one; anything else is the entry itself.
class SimpleSizeCalculation : public ObjectProcessorDelegate,
                              public ObjectProcessorWorker,
                              public std::enable_shared_from_this<SimpleSizeCalculation> {
    struct PassKey { };

public:
    static constexpr int32_t CountOfWorkers = 4;

    static SimpleSizeCalculation& GetInstance();
    explicit SimpleSizeCalculation(PassKey);

    // Any thread; none is ignored.
    void addTask(const std::shared_ptr<SimpleSizeCalculationTask>& task);
    // Stops the workers after the tasks in hand; tasks still waiting stay
    // and run once the next task is added.
    void cancelAllTasks();

    // As the pool's delegate.
    std::shared_ptr<ObjectProcessorWorker> createWorker() override;
    void onObjectsProcessorWorkBegin(ObjectsProcessor& /*processor*/) override { }
    void onObjectsProcessorWorkCompleted(ObjectsProcessor& /*processor*/) override { }

    // As every worker of the pool.
    void performWorkForObject(const std::any& object) override;

    static uint64_t fastFolderSizeOfItemWithPath(const QString& path);
    static uint64_t sizeOfFile(const QString& path);

private:
    std::shared_ptr<ObjectsProcessor> m_processor;
};
