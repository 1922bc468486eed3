#pragma once

#include "Core/WriteProvider.h"

#include <QString>

#include <memory>
#include <mutex>

class WriteToFileProviderDelegate;

// Writes a log into a file of the folder and name its delegate gives,
// chunk by chunk: the file is emptied first and closed when the write
// command is released.
class WriteToFileProvider : public WriteProvider {
public:
    explicit WriteToFileProvider(const std::shared_ptr<WriteToFileProviderDelegate>& delegate = nullptr);

    std::shared_ptr<WriteToFileProviderDelegate> getDelegate() const;
    void setDelegate(const std::shared_ptr<WriteToFileProviderDelegate>& delegate);

    // Creates the folder with its parents first. Nothing is written when the
    // delegate gives no folder, or a file name that is not one plain name
    // (empty, ".", ".." or holding "/"), so a log stays in its folder.
    void provideWriteCommandForObject(
        const std::shared_ptr<JValue>& object, const std::shared_ptr<Log>& log, const Completion& completion) override;

    // Opens the file and hands the completion a command that appends the
    // UTF-8 bytes of each chunk; nothing happens when the file cannot be
    // created.
    virtual void _provideWriteCommandToFileAtPath(const QString& path, const Completion& completion);

private:
    mutable std::mutex m_mutex;
    std::weak_ptr<WriteToFileProviderDelegate> m_delegate;
};
