#pragma once

#include <cstdint>
#include <memory>

class SizeCalculationFile;
class SizeCalculationTask;

// Told once per task, on the main thread, when the task is done. A
// cancelled task reports no file and the size 0.
class SizeCalculationTaskDelegate {
public:
    virtual ~SizeCalculationTaskDelegate() = default;
    virtual void onSizeCalculationTaskComplete(const std::shared_ptr<SizeCalculationTask>& task,
        const std::shared_ptr<SizeCalculationFile>& depFileItem, uint64_t size)
        = 0;
};
