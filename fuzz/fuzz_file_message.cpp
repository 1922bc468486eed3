// A message file in the helper's message folder, as any program of the
// user's could place it there: read by the helper's own reader (a keyed
// archive of plain objects), then the commands it may carry.
// libFuzzer: -dict=fuzz/plist.dict

#include "FuzzSupport.h"

#include "Model/Leftovers/FileMessage.h"
#include "Platform/Foundation/KeyedArchive.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);

    // The decoder alone, and its round trip: what it gives back is plain
    // and archives again.
    const QVariant root = Platform::KeyedArchive::unarchivedObjectFromData(bytes);
    if (root.isValid())
        FUZZ_CHECK(!Platform::KeyedArchive::archivedDataWithRootObject(root).isEmpty());

    // The whole read of a message file, which deletes what it read, in the
    // folder the helper reads: the user's own, closed to others.
    static const bool folder = [] {
        QDir().mkpath(FileMessage::messageFolder());
        return QFile::setPermissions(
            FileMessage::messageFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }();
    FUZZ_CHECK(folder);
    const QString path = FileMessage::messageFolder() + QStringLiteral("/fuzz.msgforzvhelp");
    FuzzSupport::replaceFile(path, bytes);
    const auto message = FileMessage::loadFromFile(path);
    FUZZ_CHECK(!QFile::exists(path));
    QStringList paths;
    (void)FileMessage::ReadExcludePaths(&paths, message);
    (void)FileMessage::ReadCancelExcludeRemovedPathsFromMessage(message);
    return 0;
}
