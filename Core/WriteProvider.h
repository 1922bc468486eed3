#pragma once

#include "Core/JWriter.h"

#include <functional>
#include <memory>

class JValue;
class Log;

// Decides where the text of a log goes and hands the completion a write
// command for it; the completion writes everything before it returns.
class WriteProvider {
public:
    using Completion = std::function<void(const WriteCommand& command)>;

    virtual ~WriteProvider() = default;
    virtual void provideWriteCommandForObject(
        const std::shared_ptr<JValue>& object, const std::shared_ptr<Log>& log, const Completion& completion)
        = 0;
};
