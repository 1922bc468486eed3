/*
 * Gathers all chunks in one buffer and logs it once, since each separate qInfo call would make its
 * own message.
 */
#include "Core/WriteToNSLogProvider.h"

#include <QDebug>

void WriteToNSLogProvider::provideWriteCommandForObject(
    const std::shared_ptr<JValue>&, const std::shared_ptr<Log>&, const Completion& completion)
{
    QString buffer = QStringLiteral("\nLog:\n");
    if (completion) {
        completion([&buffer](const QString& chunk) {
            if (!chunk.isNull())
                buffer.append(chunk);
        });
    }
    // noquote keeps the line breaks and quotes of the text from being escaped.
    qInfo().noquote() << buffer;
}
