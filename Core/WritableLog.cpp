/*
 * Saves a log through three helpers chosen by its delegate: the provider opens a destination, the
 * writer produces the text, and the delegate prepares the root. save collects the first two at
 * once and passes the rest to modify as a block. The mutex guards only the delegate pointer.
 */
#include "Core/WritableLog.h"

#include "Core/JObject.h"
#include "Core/JWriter.h"
#include "Core/WritableLogDelegate.h"
#include "Core/WriteProvider.h"

WritableLog::WritableLog(std::shared_ptr<WritableLogDelegate> delegate)
    : m_delegate(std::move(delegate))
{
}

std::shared_ptr<WritableLogDelegate> WritableLog::getDelegate() const
{
    std::lock_guard lock(m_mutex);
    return m_delegate;
}

void WritableLog::setDelegate(std::shared_ptr<WritableLogDelegate> delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

void WritableLog::save()
{
    // Works on a copy of the pointer, so the delegate is called without the mutex held and
    // setDelegate cannot pull it away halfway.
    const auto delegate = getDelegate();
    if (!delegate)
        return;
    const std::shared_ptr<Log> self = shared_from_this();
    auto provider = delegate->generateWriteProviderForLog(self);
    auto writer = delegate->generateWriterForLog(self);
    if (!provider || !writer)
        return;
    modify([self, delegate, provider, writer](const std::shared_ptr<JObject>& root) {
        const auto object = delegate->prepareForWriteRootObject(root, self);
        if (!object)
            return;
        // The block captures locals by reference, so the provider must call it before returning
        // and must not keep it.
        provider->provideWriteCommandForObject(
            object, self, [&](const WriteCommand& command) { writer->writeValue(object, command); });
    });
}
