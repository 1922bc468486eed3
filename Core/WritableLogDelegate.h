#pragma once

#include <memory>

class JObject;
class JValue;
class JWriter;
class Log;
class WriteProvider;

// Chooses how a log is saved: where to (the provider), in which format (the
// writer) and what (the root, replaced or vetoed).
class WritableLogDelegate {
public:
    virtual ~WritableLogDelegate() = default;
    virtual std::shared_ptr<WriteProvider> generateWriteProviderForLog(const std::shared_ptr<Log>& log) = 0;
    virtual std::shared_ptr<JWriter> generateWriterForLog(const std::shared_ptr<Log>& log) = 0;
    // The object to write; none writes nothing.
    virtual std::shared_ptr<JValue> prepareForWriteRootObject(
        const std::shared_ptr<JObject>& root, const std::shared_ptr<Log>& log)
        = 0;
};
