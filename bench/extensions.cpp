// The whole extensions scan of a generated Mac, next to a bare walk of the
// same folders that also reads each property list, in the same run: 300
// launch jobs in the four job folders, 60 login items (helpers inside 30
// applications and 30 entries of the session), 200 plug-ins, screen
// savers, widgets and panes (with their " Disabled" twins and the system's
// folders) and 500 installer files (half in Downloads, half elsewhere,
// which only the Spotlight query finds).
//
// The scan is the program's own: the manager empties its groups and
// refreshes them (their scans at once, their items joining group after
// group); it is over when every group holds
// every item it will find (the login items' walk and the query deliver
// after the refresh's completion). The bare walk lists the job folders and
// reads every job file, walks the applications folder and reads the
// Info.plist of every helper, walks the content folders and reads every
// bundle's Info.plist, lists the quick folders, and walks the computer's
// folders as the query does. Prints the medians of five runs after a first
// one (each tool run alternately), the main loop's longest stall during the
// scans, and last "extensions/walk ratio: <x>".
#include "Core/DiskAccessRestoreManager.h"
#include "GeneratedMac.h"
#include "Preamble.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "Platform/Spotlight/MetadataQuery.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int Jobs = 300;
constexpr int HelperApplications = 30;
constexpr int SessionItems = 30;
constexpr int BundlesPerKind = 50;
constexpr int Installers = 500;

const QStringList kContentFolders { QStringLiteral("Internet Plug-Ins"), QStringLiteral("Screen Savers"),
    QStringLiteral("Widgets"), QStringLiteral("PreferencePanes") };
const QStringList kBundleExtensions { QStringLiteral("plugin"), QStringLiteral("saver"), QStringLiteral("wdgt"),
    QStringLiteral("prefPane") };

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

QStringList jobFolders()
{
    return { home() + QStringLiteral("/Library/LaunchAgents"), QStringLiteral("/Library/LaunchAgents"),
        home() + QStringLiteral("/Library/LaunchDaemons"), QStringLiteral("/Library/LaunchDaemons") };
}

bool generateMac()
{
    SampleMac mac;
    for (int index = 0; index < HelperApplications; ++index) {
        const QString name = QString::fromStdString(productName(index));
        const QString id = QStringLiteral("com.bench.app%1").arg(index);
        const QString app = mac.addApplication({ .name = name, .bundleId = id });
        mac.addApplication({ .name = name + QStringLiteral(" Helper"),
            .bundleId = id + QStringLiteral(".helper"),
            .folder = app + QStringLiteral("/Contents/Library/LoginItems") });
    }
    const QStringList folders = jobFolders();
    for (int index = 0; index < Jobs; ++index) {
        const QString folder = folders[index % folders.size()];
        const QString label = QStringLiteral("com.bench.job%1").arg(index);
        mac.addLaunchAgent(folder + QLatin1Char('/') + label + QStringLiteral(".plist"), label,
            { QStringLiteral("/Applications/%1.app/Contents/MacOS/%1")
                    .arg(QString::fromStdString(productName(index % HelperApplications))),
                QStringLiteral("--daemon") });
    }
    for (int kind = 0; kind < kContentFolders.size(); ++kind) {
        for (int index = 0; index < BundlesPerKind; ++index) {
            // User's, disabled and system's, in turn.
            const QString place = index % 3 == 0 ? home() + QStringLiteral("/Library/")
                : index % 3 == 1                 ? home() + QStringLiteral("/Library/")
                                                 : QStringLiteral("/Library/");
            const QString folder
                = place + kContentFolders[kind] + (index % 3 == 1 ? QStringLiteral(" Disabled") : QString());
            const QString bundle = folder + QStringLiteral("/Bundle %1.").arg(index) + kBundleExtensions[kind];
            mac.addPropertyList(bundle + QStringLiteral("/Contents/Info.plist"),
                QVariantMap { { "CFBundleIdentifier", QStringLiteral("com.bench.bundle%1.%2").arg(kind).arg(index) },
                    { "CFBundleName", QStringLiteral("Bundle %1").arg(index) },
                    { "WebPluginName", QStringLiteral("Plug-in %1").arg(index) } },
                false);
            mac.addFile(bundle + QStringLiteral("/Contents/MacOS/binary"), 8192);
        }
    }
    for (int index = 0; index < Installers; ++index) {
        const QString folder = index % 2 == 0 ? QStringLiteral("~/Downloads")
                                              : QStringLiteral("/Users/Shared/Installers/%1").arg(index % 10);
        mac.addFile(folder + QStringLiteral("/Installer %1.%2").arg(index).arg(index % 4 == 0 ? "pkg" : "dmg"), 4096);
    }
    QVariantList entries;
    for (int index = 0; index < SessionItems; ++index) {
        entries << QVariantMap { { "Name", QStringLiteral("Session %1.app").arg(index) },
            { "URL", QUrl::fromLocalFile(QStringLiteral("/Applications/Session %1.app").arg(index)).toString() } };
    }
    mac.addPropertyList("~/Library/Preferences/com.apple.loginitems.plist",
        QVariantMap { { "SessionItems", QVariantMap { { "CustomListItems", entries } } } }, true);
    if (!mac.build())
        return false;
    for (int index = 0; index < Jobs; index += 2) {
        const QString label = QStringLiteral("com.bench.job%1").arg(index);
        Platform::LaunchdJobStore::loadJob(
            index % 4 == 3 ? Platform::LaunchdJobStore::Domain::System : Platform::LaunchdJobStore::Domain::User,
            { { "Label", label }, { "ProgramArguments", QVariantList { "/usr/bin/true" } } });
    }
    return true;
}

qsizetype itemsOf(ExtGroupType type)
{
    return ExtManager::sharedManager()->extGroups()->findGroupWithType(type, true)->countOfItems();
}

// Items every group holds once the scan is over.
bool scanIsComplete()
{
    return itemsOf(ExtGroupTypeLaunchAgents) == Jobs
        && itemsOf(ExtGroupTypeLoginItems) == HelperApplications + SessionItems
        && itemsOf(ExtGroupTypeInstallations) == Installers
        && itemsOf(ExtGroupTypeInternetPlugins) + itemsOf(ExtGroupTypeScreenSavers) + itemsOf(ExtGroupTypeWidgets)
            + itemsOf(ExtGroupTypePreferencePanes)
        == BundlesPerKind * 4;
}

// The program's own event loop, which wakes as soon as a queue posts to
// it, looking at the groups every millisecond.
bool runUntilScanIsComplete(int timeoutMilliseconds)
{
    if (scanIsComplete())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, [&loop] {
        if (scanIsComplete())
            loop.quit();
    });
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    look.start(1);
    loop.exec();
    return scanIsComplete();
}

double timeScan()
{
    const auto manager = ExtManager::sharedManager();
    const auto start = Clock::now();
    manager->prepareForFutureRefresh();
    manager->refreshGroupsWithCompletion({});
    if (!runUntilScanIsComplete(120000)) {
        std::fprintf(stderr, "extensions: the scan did not find every item\n");
        std::exit(70);
    }
    return millisecondsSince(start);
}

int readPropertyList(const QString& path)
{
    const auto read = Platform::PropertyList::readFile(path);
    return read && read->typeId() == QMetaType::QVariantMap ? 1 : 0;
}

// Walks a tree, packages reported but not entered, reading the Info.plist
// of every bundle; answers the bundles read.
int walkReadingBundles(const QString& folder)
{
    int read = 0;
    Platform::DirectoryEnumerator walk(folder, Platform::DirectoryEnumerator::SkipsPackageDescendants);
    while (const auto entry = walk.nextObject()) {
        if (entry->isPackage)
            read += readPropertyList(Platform::Bundle::infoPlistPathForBundle(entry->path));
    }
    return read;
}

double timeWalk()
{
    const auto start = Clock::now();
    int read = 0;
    const auto& files = Platform::FileManager::defaultManager();
    for (const QString& folder : jobFolders()) {
        for (const QString& name : files.contentsOfDirectoryAtPath(folder))
            read += readPropertyList(folder + QLatin1Char('/') + name);
    }
    Platform::DirectoryEnumerator applications(
        QStringLiteral("/Applications"), Platform::DirectoryEnumerator::SkipsPackageDescendants);
    while (const auto entry = applications.nextObject()) {
        if (!entry->isPackage)
            continue;
        const QString helpers = entry->path + QStringLiteral("/Contents/Library/LoginItems");
        for (const QString& name : files.contentsOfDirectoryAtPath(helpers))
            read += readPropertyList(helpers + QLatin1Char('/') + name + QStringLiteral("/Contents/Info.plist"));
    }
    read += int(Platform::SessionLoginItemList::items().size());
    for (const QString& folder : kContentFolders) {
        for (const QString& place : { home() + QStringLiteral("/Library/") + folder,
                 home() + QStringLiteral("/Library/") + folder + QStringLiteral(" Disabled"),
                 QStringLiteral("/Library/") + folder })
            read += walkReadingBundles(place);
    }
    read += int(files.contentsOfDirectoryAtPath(home() + QStringLiteral("/Downloads")).size());
    for (const QString& folder : Platform::MetadataQuery::resolvedScopeFolders({ QStringLiteral("/") })) {
        Platform::DirectoryEnumerator walk(folder);
        while (walk.nextObject())
            ++read;
    }
    const double elapsed = millisecondsSince(start);
    if (read < Jobs)
        std::exit(70);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("extensions", Bench::InSandbox))
        return status;
    const auto start = Clock::now();
    if (!generateMac())
        return 70;
    std::printf("Mac: %d launch jobs, %d login items, %d content bundles, %d installer files, written in %.1f s\n",
        Jobs, HelperApplications + SessionItems, BundlesPerKind * 4, Installers, millisecondsSince(start) / 1000.0);
    // Entries changed in the last two seconds are read afresh every time.
    Platform::RunLoop::runUntil([] { return false; }, 3.0);
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();

    MainLoopWatchdog watchdog;
    std::printf("first scan: %.1f ms, first walk: %.1f ms\n", timeScan(), timeWalk());
    std::vector<double> scans;
    std::vector<double> walks;
    // The bare walk runs on the main thread: only the scans are watched.
    qint64 longestStall = 0;
    double processorOfLongestStall = 0;
    for (int run = 0; run < Runs; ++run) {
        watchdog.reset();
        scans.push_back(timeScan());
        if (watchdog.longest() > longestStall) {
            longestStall = watchdog.longest();
            processorOfLongestStall = watchdog.processorOfLongest();
        }
        walks.push_back(timeWalk());
    }
    const double scan = median(scans);
    const double walk = median(walks);
    std::printf("extensions scan: %.1f ms (median of %d)\n", scan, Runs);
    std::printf("bare walk: %.1f ms (median of %d)\n", walk, Runs);
    std::printf("main loop's longest stall during the scans: %lld ms (%.1f ms of processor time)\n",
        static_cast<long long>(longestStall), processorOfLongestStall);
    std::printf("extensions/walk ratio: %.2f\n", scan / walk);
    return 0;
}
