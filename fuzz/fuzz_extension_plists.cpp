// The property lists the extension scanners read, as any program may have
// written them: a launchd job file as the launch-agents scan reads it (its
// label, its program arguments and the application they lie in), and a
// bundle's Info.plist as the content-folder kinds and the browser app
// extensions read it (its identifier, its name, "WebPluginName", its
// version, "NSExtensionPointIdentifier"). Whatever the bytes, the readers
// answer texts or nothing and never fail the scan.
// libFuzzer: -dict=fuzz/plist.dict
// seeds: fuzz/corpus/property_list

#include "FuzzSupport.h"

#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/InternetPluginExtItem.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Model/Extensions/PreferencePanesExtItem.h"
#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString folder = QDir::tempPath() + QStringLiteral("/fuzz/extensions");
    const QByteArray bytes = FuzzSupport::bytes(data, size);

    // A launchd job file.
    const QString job = folder + QStringLiteral("/LaunchAgents/com.fuzz.job.plist");
    FuzzSupport::replaceFile(job, bytes);
    const auto agent = GenericExtItem::create<LaunchAgentExtItem>(nullptr, true, job);
    FUZZ_CHECK(agent->executablePath() == job);
    FUZZ_CHECK(agent->bundleID() == agent->label());
    FUZZ_CHECK(!agent->displayName().isEmpty());
    FUZZ_CHECK(agent->mainAppPath().isNull() || agent->name().endsWith(QStringLiteral(" Agent")));

    // The same bytes as a plug-in's Info.plist, and a pane's.
    const QString plugin = folder + QStringLiteral("/Internet Plug-Ins/Fuzz.plugin");
    FuzzSupport::replaceFile(plugin + QStringLiteral("/Contents/Info.plist"), bytes);
    const auto item = GenericExtItem::create<InternetPluginExtItem>(nullptr, true, plugin);
    FUZZ_CHECK(!item->name().isEmpty());
    (void)item->getVersion();
    (void)item->generateRemoveDataForSending();
    const QString pane = folder + QStringLiteral("/PreferencePanes/Fuzz.prefPane");
    FuzzSupport::replaceFile(pane + QStringLiteral("/Contents/Info.plist"), bytes);
    (void)GenericExtItem::create<PreferencePanesExtItem>(nullptr, true, pane)->iconPath();

    // The same bytes as a browser app extension inside an application.
    const QString application = folder + QStringLiteral("/Applications/Fuzz.app");
    FuzzSupport::replaceFile(application + QStringLiteral("/Contents/PlugIns/Fuzz.appex/Contents/Info.plist"), bytes);
    ExtManager::sharedManager()->prepareForFutureRefresh();
    ExtManager::sharedManager()->findSafariExtensionsForAppPath(application);

    // Each item measures its file on the size pool, which tells it on the
    // main queue: what the pool finished by now is delivered, so that
    // nothing piles up from one input to the next.
    QCoreApplication::sendPostedEvents();
    return 0;
}
