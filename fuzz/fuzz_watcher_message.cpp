// The helper's message file as any program could write it into the helper's
// folder: read as the main application reads an opened message, then the
// items it kept written again and read back.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/WatcherMessage.h"

#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString path = WatcherMessage::messagesFolder() + QStringLiteral("/fuzz") + WatcherMessage::fileNameSuffix();
    FuzzSupport::replaceFile(path, bytes);

    WatcherMessage message;
    const bool read = message.loadFromPath(path);
    // A message is consumed; anything else is left exactly as it was.
    FUZZ_CHECK(read != QFileInfo::exists(path));
    FUZZ_CHECK(read == !message.getPathsForRemove().empty());
    if (!read) {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
        return 0;
    }
    // An item's path and bundle identifier are any texts, the empty one
    // too: the review shows what the message names.
    const auto& items = message.getPathsForRemove();
    for (const auto& item : items) {
        FUZZ_CHECK(item && !item->path().isNull() && !item->bundleId().isNull());
        FUZZ_CHECK(item->type() >= 0 && item->type() <= 17);
    }
    const QString written = message.saveForTransmit();
    FUZZ_CHECK(!written.isNull());
    WatcherMessage again;
    FUZZ_CHECK(again.loadFromPath(written));
    const auto& readBack = again.getPathsForRemove();
    FUZZ_CHECK(readBack.size() == items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        FUZZ_CHECK(readBack[i]->path() == items[i]->path() && readBack[i]->type() == items[i]->type()
            && readBack[i]->bundleId() == items[i]->bundleId());
        FUZZ_CHECK(readBack[i]->isSizeCalculated() == items[i]->isSizeCalculated()
            && readBack[i]->getSize() == items[i]->getSize());
    }
    return 0;
}
