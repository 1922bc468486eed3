/*
 * Gathers the text a completion hands over as UTF-8 in memory, then writes it through QSaveFile,
 * whose commit replaces the target. The buffer is read as soon as completion returns, so chunks
 * must arrive during that call.
 */
#include "Core/AtomicWriteToFileProvider.h"

#include <QSaveFile>
#include <QStringEncoder>

void AtomicWriteToFileProvider::_provideWriteCommandToFileAtPath(const QString& path, const Completion& completion)
{
    // Each chunk turns into UTF-8 as it comes, straight into the buffer:
    // the text is not held twice.
    auto buffer = std::make_shared<QByteArray>();
    if (completion) {
        // One encoder serves all chunks because it keeps state: a surrogate pair split between two
        // chunks still becomes one character.
        auto encoder = std::make_shared<QStringEncoder>(QStringEncoder::Utf8);
        completion([buffer, encoder](const QString& chunk) {
            if (chunk.isNull())
                return;
            const qsizetype start = buffer->size();
            // requiredSpace is an upper bound; the second resize cuts the unused tail.
            buffer->resize(start + encoder->requiredSpace(chunk.size()));
            const char* end = encoder->appendToBuffer(buffer->data() + start, chunk);
            buffer->resize(end - buffer->constData());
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
