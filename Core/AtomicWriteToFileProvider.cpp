#include "Core/AtomicWriteToFileProvider.h"

#include <QSaveFile>

void AtomicWriteToFileProvider::_provideWriteCommandToFileAtPath(const QString& path, const Completion& completion)
{
    auto buffer = std::make_shared<QString>();
    if (completion) {
        completion([buffer](const QString& chunk) {
            if (!chunk.isNull())
                buffer->append(chunk);
        });
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = buffer->toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}
