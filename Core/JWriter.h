#pragma once

#include <QString>

#include <functional>
#include <memory>

class JValue;

// Appends one chunk of text to wherever a log goes. A null chunk is skipped.
using WriteCommand = std::function<void(const QString& chunk)>;

// Turns a value tree into text, chunk by chunk, through a write command;
// every chunk is written before writeValue returns.
class JWriter {
public:
    virtual ~JWriter() = default;
    virtual void writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command) = 0;
};
