#pragma once

#include <memory>

class BashTask;

// Told when a task starts and when it is over.
class BashTaskListener {
public:
    virtual ~BashTaskListener() = default;
    virtual void bashTaskDidStart(const std::shared_ptr<BashTask>& task) = 0;
    virtual void bashTaskDidFinish(const std::shared_ptr<BashTask>& task) = 0;
};
