// A later start's hand-over as any process of the user could send it: the
// message's paths are read, written again and read back the same.

#include "FuzzSupport.h"

#include "Platform/Workspace/OpenFilesService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    if (bytes.size() > Platform::OpenFilesService::kMaximumMessageSize)
        return 0;
    const QStringList paths = Platform::OpenFilesService::pathsFromMessage(bytes);
    QByteArray again;
    for (const QString& path : paths) {
        FUZZ_CHECK(!path.isEmpty());
        again += path.toUtf8() + '\0';
    }
    FUZZ_CHECK(Platform::OpenFilesService::pathsFromMessage(again) == paths);
    return 0;
}
