// The Info.plist of an app extension inside any application, as the scan
// reads it when it looks for browser extensions in the application's
// Contents/PlugIns: any bytes, which must be read or refused, never crash
// or hold the scan.
// libFuzzer: -dict=fuzz/plist.dict
// seeds: fuzz/corpus/property_list

#include "FuzzSupport.h"

#include "Model/Extensions/ExtManager.h"

#include <QCoreApplication>
#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString app = QDir::tempPath() + QStringLiteral("/fuzz/Host.app");
    static const QString extension = app + QStringLiteral("/Contents/PlugIns/Fuzz.appex");
    FuzzSupport::replaceFile(extension + QStringLiteral("/Contents/Info.plist"), FuzzSupport::bytes(data, size));
    const auto manager = ExtManager::sharedManager();
    manager->prepareForFutureRefresh();
    manager->findSafariExtensionsForAppPath(app);
    // What the scan hands to the main queue for the extensions' groups.
    QCoreApplication::processEvents();
    return 0;
}
