#include "Core/AtomicWriteToFileProvider.h"

#include <QSaveFile>

void AtomicWriteToFileProvider::_provideWriteCommandToFileAtPath(const QString& path, const Completion& completion)
{
    // Each chunk turns into UTF-8 as it comes: the text is not held twice.
    auto buffer = std::make_shared<QByteArray>();
    if (completion) {
        completion([buffer](const QString& chunk) {
            if (!chunk.isNull())
                buffer->append(chunk.toUtf8());
        });
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray& bytes = *buffer;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}
