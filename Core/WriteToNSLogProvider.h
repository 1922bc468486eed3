#pragma once

#include "Core/WriteProvider.h"

// Writes a log to the system log as one message, after a "Log:" line.
class WriteToNSLogProvider : public WriteProvider {
public:
    void provideWriteCommandForObject(
        const std::shared_ptr<JValue>& object, const std::shared_ptr<Log>& log, const Completion& completion) override;
};
