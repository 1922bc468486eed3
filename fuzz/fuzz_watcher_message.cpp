// The helper's message file as any program could write it into the helper's
// folder: read as the main application reads an opened message (header,
// JSON, the rules of each item and where its path may lie), then the items
// it kept written again and read back. "@HOME@" in an input stands for the
// home folder, so that the seeds name the small Mac laid out below.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Core/NSStringParentFolder.h"
#include "Core/PathsGenerator.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/WatcherMessage.h"
#include "Model/Leftovers/WatcherMessageItemPolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What the helper finds for an application moved to the Trash, a file it
// never names, and a link out of a rule folder.
bool layOutMac()
{
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    const QString home = paths.getHomeDirectory();
    FuzzSupport::replaceFile(paths.buildTrashDirectory() + QStringLiteral("/Tool.app/Contents/Info.plist"), "<plist/>");
    FuzzSupport::replaceFile(home + QStringLiteral("/Library/Caches/com.example.app/Cache.db"), "x");
    FuzzSupport::replaceFile(home + QStringLiteral("/Library/Preferences/com.example.app.plist"), "x");
    FuzzSupport::replaceFile(home + QStringLiteral("/Documents/Thesis.pages"), "x");
    QFile::link(home + QStringLiteral("/Documents"), home + QStringLiteral("/Library/Caches/escape"));
    return true;
}

bool liesWhereTheHelperLooks(const QString& path)
{
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    if (paths.pathInTrash(path))
        return true;
    for (const QString& folder : WatcherMessageItemPolicy::ruleFolders()) {
        if (NSStringParentFolder::isInFolder(path, PathsGenerator::joinPath(paths.getHomeDirectory(), folder)))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare() && layOutMac();
    (void)ready;
    QByteArray bytes = FuzzSupport::bytes(data, size);
    bytes.replace("@HOME@", QFile::encodeName(PathsGenerator::GetInstance().getHomeDirectory()));
    const QString path = WatcherMessage::messagesFolder() + QStringLiteral("/fuzz") + WatcherMessage::fileNameSuffix();
    FuzzSupport::replaceFile(path, bytes);
    // As the helper leaves them: the folder and the file the user's alone.
    QFile::setPermissions(WatcherMessage::messagesFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // The items there, or, when there are none, the ones only gone.
    WatcherMessage::Paths gone;
    WatcherMessage::Paths parsed = WatcherMessage::readItems(bytes, &gone);
    if (parsed.empty())
        parsed = std::move(gone);
    WatcherMessage message;
    const bool read = message.loadFromPath(path);
    // A message is consumed; anything else is left exactly as it was.
    FUZZ_CHECK(read != QFileInfo::exists(path));
    FUZZ_CHECK(read == !message.getPathsForRemove().empty());
    FUZZ_CHECK(read == !parsed.empty());
    if (!read) {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
        return 0;
    }
    // Every item kept names a place where the helper looks, in plain form;
    // an application only in the Trash.
    const auto& items = message.getPathsForRemove();
    FUZZ_CHECK(items.size() == parsed.size());
    for (const auto& item : items) {
        FUZZ_CHECK(item && !item->bundleId().isNull());
        FUZZ_CHECK(item->type() >= 0 && item->type() <= 17);
        FUZZ_CHECK(QDir::cleanPath(item->path()) == item->path() && liesWhereTheHelperLooks(item->path()));
        FUZZ_CHECK(item->type() != 0 || PathsGenerator::GetInstance().pathInTrash(item->path()));
        FUZZ_CHECK(!item->path().startsWith(
            PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/Library/Caches/escape/")));
    }
    const QString written = message.saveForTransmit();
    FUZZ_CHECK(!written.isNull());
    WatcherMessage again;
    FUZZ_CHECK(again.loadFromPath(written));
    FUZZ_CHECK(!QFileInfo::exists(written));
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
