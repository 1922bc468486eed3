// The Info.plist of an application moved to the Trash, as the helper reads
// it: the filter's identifier and the rules' identifier and executable
// name. Whatever the bytes, an application is taken or not, and every
// leftover the rules find lies strictly inside the user's Library, in
// standard form.
// libFuzzer: -dict=fuzz/plist.dict
// seeds: fuzz/corpus/property_list

#include "FuzzSupport.h"

#include "Core/PathsGenerator.h"
#include "Helper/AppsInTrashWatcher.h"
#include "Helper/SimpleRemainsInfo.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Platform/Foundation/Bundle.h"

#include <QCoreApplication>
#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    static const QString application = QDir::tempPath() + QStringLiteral("/fuzz/helper/Fuzz.app");
    // Something a climbing name could reach.
    static const bool planted = [] {
        FuzzSupport::replaceFile(home + QStringLiteral("/Documents/secret.log"), "x");
        FuzzSupport::replaceFile(home + QStringLiteral("/Library/Logs/fuzz.log"), "x");
        return true;
    }();
    (void)planted;
    FuzzSupport::replaceFile(application + QStringLiteral("/Contents/Info.plist"), FuzzSupport::bytes(data, size));

    const auto taken = Helper::AppsInTrashWatcher::isReallyAppBundlePath(application);
    FUZZ_CHECK(!taken || !taken->bundleIdentifier().isEmpty());
    const auto info = Helper::SimpleRemainsInfo::initWithBundle(Platform::Bundle::bundleWithPath(application), {});
    FUZZ_CHECK(info);
    FUZZ_CHECK(!info->bundleName().isEmpty());
    FUZZ_CHECK(info->appObjectPaths().size() == (info->bundleID().isEmpty() ? 0u : 1u));
    const QString library = home + QStringLiteral("/Library/");
    for (const auto& path : info->remainsObjectPaths()) {
        FUZZ_CHECK(path->path().startsWith(library));
        FUZZ_CHECK(QDir::cleanPath(path->path()) == path->path());
    }
    // The sizes come on the main queue: what the pool finished by now is
    // delivered, so that nothing piles up from one input to the next.
    QCoreApplication::sendPostedEvents();
    return 0;
}
