#pragma once

#include <QString>

#include <memory>

class JValue;
class Log;
class WriteToFileProvider;

// Names the folder and the file a log is written to; a null answer writes
// nothing.
class WriteToFileProviderDelegate {
public:
    virtual ~WriteToFileProviderDelegate() = default;
    virtual QString logFolderPathForWriteProvider(WriteToFileProvider& provider) = 0;
    virtual QString logFileNameForObject(
        const std::shared_ptr<JValue>& object, const std::shared_ptr<Log>& log, WriteToFileProvider& provider)
        = 0;
};
