// What the leftovers add to a scan: the filter that keeps a file shared by
// several leftovers in one of them, and the marking of the leftovers that are
// new since the tab was last opened, next to the scan that produced them.
//
// The Mac is the scan benchmark's (300 applications of 60 vendors, about
// 100,000 entries under ~/Library) with 2,000 more removed applications of
// vendors of their own, each a leftover with its preferences, caches and
// support folder. After each scan a quarter of the leftovers (500) are given
// the file of another leftover, so that 500 files are shared by two removed
// applications each, and the filter runs over the lists. The tracking file
// of an earlier run holds 10,000 leftovers: 1,500 of those listed now and
// 8,500 that are gone; a fresh tracker reads it, compares it with the 2,000
// and more listed and marks the new ones, from its start to its completion.
//
// Prints the medians of three runs after a first scan (wall-clock) and last
// "leftovers/scan ratio: <x>": the filter and the tracking against the scan.
#include "Core/AppNotification.h"
#include "Core/SizeCalculation.h"
#include "GeneratedMac.h"
#include "Preamble.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Leftovers/ContentTrackerManager.h"
#include "Model/Leftovers/DuplicateRemainsFilter.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PrivateFolder.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>

namespace {

constexpr int MeasuredRuns = 3;
constexpr int RemovedApplications = 2000;
constexpr int SharedLeftovers = RemovedApplications / 4;
constexpr int TrackedEntries = 10000;
constexpr int TrackedStillListed = 1500;

double timeScan()
{
    std::atomic<bool> finished = false;
    const auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotification::ScanFinishedNotificationName(), [&finished](const auto&) { finished = true; });
    const auto start = Clock::now();
    AppsListManager::GetInstance()->rescan();
    Platform::RunLoop::runUntil([&] { return finished.load(); }, 600.0);
    const double elapsed = millisecondsSince(start);
    SizeCalculation::GetInstance().cancelAllCalculations();
    Platform::NotificationCenter::defaultCenter().removeObserver(observer.get());
    Platform::RunLoop::runUntil([] { return false; }, 0.5);
    return elapsed;
}

std::vector<std::shared_ptr<AppsListEntry>> leftovers()
{
    auto items = AppsListManager::GetInstance()->getLeftovers()->getAppsWithSort(SortType::Unsorted);
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a->domainIdentifier()->uniqueIdentifier() < b->domainIdentifier()->uniqueIdentifier();
    });
    return items;
}

// Gives each of the first leftovers the first file of the one 500 places on.
int shareFiles(const std::vector<std::shared_ptr<AppsListEntry>>& items)
{
    int shared = 0;
    for (int index = 0; index < SharedLeftovers && index + SharedLeftovers < int(items.size()); ++index) {
        const auto list = items[size_t(index + SharedLeftovers)]->getDependencies();
        std::shared_ptr<AppDependencyItem> first;
        QString groupName;
        for (const QString& name : list->getFastNamesOfGroups()) {
            const auto group = list->getGroupWithName(name);
            if (group && group->getCountOfItems() > 0) {
                first = group->getItemWithIndex(0);
                groupName = name;
                break;
            }
        }
        if (first && items[size_t(index)]->getDependencies()->addDependencyItem(first, groupName))
            ++shared;
    }
    return shared;
}

void writeTrackingFile(const QString& folder, const std::vector<std::shared_ptr<AppsListEntry>>& items)
{
    QVariantList content;
    for (int index = 0; index < TrackedEntries; ++index) {
        const QString identifier = index < TrackedStillListed && index < int(items.size())
            ? items[size_t(index)]->domainIdentifier()->uniqueIdentifier()
            : QStringLiteral("bi:net.longgone%1.app").arg(index);
        content << identifier.toUtf8();
    }
    Platform::PrivateFolder::open(folder).replaceFile(QStringLiteral("remains.dat"),
        Platform::KeyedArchive::archivedDataWithRootObject(QVariantMap { { QStringLiteral("content"), content } }));
}

double timeTracking(const QString& folder)
{
    ContentTrackerManager trackers(folder);
    bool done = false;
    const auto start = Clock::now();
    trackers.updateInfoWithCompletion([&done] { done = true; });
    Platform::RunLoop::runUntil([&done] { return done; }, 60.0);
    return millisecondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("leftovers", Bench::InSandbox | Bench::WithKnowledgeBase))
        return status;

    MacPlan plan = planMac();
    for (int index = 0; index < RemovedApplications; ++index) {
        char vendor[32];
        std::snprintf(vendor, sizeof(vendor), "%04d", index);
        plan.identifiers.push_back({ std::string("org.leftvendor") + vendor + ".tool", productName(index, true),
            std::string("Left Vendor ") + vendor, Kind::Gone, 0, false });
    }
    const auto written = generateMac(plan, TargetEntries);
    if (written < 0)
        return 70;
    Platform::RunLoop::runUntil([] { return false; }, 3.0);
    const QString folder = ContentTrackerManager::generateTrackersFolderURL();
    if (folder.isEmpty()) {
        std::fprintf(stderr, "leftovers: no folder for the tracking files\n");
        return 70;
    }

    const double firstScan = timeScan();
    writeTrackingFile(folder, leftovers());
    std::vector<double> scans, filters, trackings;
    size_t listed = 0;
    int shared = 0;
    for (int run = 0; run < MeasuredRuns; ++run) {
        scans.push_back(timeScan());
        const auto items = leftovers();
        listed = items.size();
        shared = shareFiles(items);
        const auto start = Clock::now();
        DuplicateRemainsFilter::removeDuplicates();
        filters.push_back(millisecondsSince(start));
        Platform::RunLoop::runUntil([] { return false; }, 0.2);
        trackings.push_back(timeTracking(folder));
    }
    const double scan = median(scans);
    const double filter = median(filters);
    const double tracking = median(trackings);
    std::printf("Mac: %d entries under ~/Library; %zu leftovers listed, %d files shared by two of them, a tracking "
                "file of %d leftovers\n",
        written, listed, shared, TrackedEntries);
    std::printf("scan %.1f ms (the first %.1f ms), filter %.2f ms, tracking %.2f ms (medians of %d); peak RSS %.1f "
                "MB\n",
        scan, firstScan, filter, tracking, MeasuredRuns, double(peakResidentKilobytes()) / 1024.0);
    std::printf("leftovers/scan ratio: %.3f\n", (filter + tracking) / scan);
    return 0;
}
