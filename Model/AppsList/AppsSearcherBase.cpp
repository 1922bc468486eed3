/*
 * Drives one search for applications from a Spotlight query through a folder walk and a bundle
 * identifier search to a single completion notice. Each path found goes through processAppWithPath
 * and each identifier through processBundleIdItem, which drop repeats and add the rest to two
 * pending lists. The lists are emptied in batches through scheduleOnWorkingQueue, which moves the
 * work from the scanning queue to the delegate's queue. The processed sets, pending lists and
 * hand-over date have no lock, so the steps that touch them must stay on the scanning queue.
 */
#include "Model/AppsList/AppsSearcherBase.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/MacOSVersion.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppsList/AppsSearcherDelegate.h"
#include "Model/AppsList/BundleIDsSearcher.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/AppsList/FileManageAppsSearcher.h"
#include "Model/AppsList/SpotlightAppsSearcher.h"
#include "Model/Extensions/ExtManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/LaunchServices/LaunchServices.h"

#include <utility>

namespace {

const QString kTemporaryItemsPrefix = QStringLiteral("/private/var/folders/");
const QString kApplicationsPrefix = QStringLiteral("/Applications/");
constexpr qint64 kHandOverIntervalMs = 1000;

// The trailing slash keeps sibling folders out: with the home folder "/Users/ann", the path
// "/Users/anna/X.app" does not match. The value is computed on first use and then kept.
const QString& homeFolderPrefix()
{
    static const QString prefix = PathsGenerator::GetInstance().getHomeDirectory() + QLatin1Char('/');
    return prefix;
}

} // namespace

// Uses new because the constructor is protected, out of reach of make_shared. The searcher must be
// owned by a shared pointer before a search starts, since the steps call shared_from_this.
std::shared_ptr<AppsSearcherBase> AppsSearcherBase::init()
{
    return std::shared_ptr<AppsSearcherBase>(new AppsSearcherBase());
}

// The hand-over date starts at construction, so the first timed batch goes out only when more than
// a second has passed since then.
AppsSearcherBase::AppsSearcherBase()
    : m_pScanningQueue(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.appssearcher.scanner")))
    , m_pSpotlightAppsSearcher(SpotlightAppsSearcher::init())
    , m_pFileManageAppsSearcher(FileManageAppsSearcher::init())
    , m_pBundleIDsSearcher(BundleIDsSearcher::init())
    , m_pDelegateUpdateDate(QDateTime::currentDateTimeUtc())
{
}

AppsSearcherBase::~AppsSearcherBase() = default;

void AppsSearcherBase::findAppsWithDelegate(const std::shared_ptr<AppsSearcherDelegate>& delegate)
{
    // Must be set before the query starts: the Spotlight callback ends the search at once when it
    // finds no delegate.
    m_pDelegate = delegate;
    m_pSpotlightAppsSearcher->findAppsWithDelegate(shared_from_this());
}

void AppsSearcherBase::onSpotlightAppsSearcherDoneWithPaths(const QStringList& paths)
{
    if (m_pDelegate.expired())
        return;
    m_pScanningQueue->async([self = shared_from_this(), paths] {
        AppReport::shared().updateStatus(QStringLiteral("Process result of search apps using Spotlight..."));
        for (const QString& path : paths)
            self->processAppWithPath(path, SearchSourceSpotlight);
        // The separator reads these bundles while the folders and the
        // identifiers are searched; it takes every path before any
        // identifier, in the order found, as before.
        self->handOverFoundAppsPaths();
        // Runs in the same block, after the loop, so Spotlight's paths are already marked as
        // processed when the folder walk meets them again.
        self->continueSearchAfterSpotlightComplete();
    });
}

void AppsSearcherBase::continueSearchAfterSpotlightComplete()
{
    AppReport& report = AppReport::shared();
    report.updateStatus(QStringLiteral("Start search apps in folders..."));
    m_pFileManageAppsSearcher->findAppsWithDelegate(shared_from_this());
    // Read once and captured below, so the folder and extension halves of the identifier search
    // are both done or both skipped. Without access the search still goes on to its completion.
    const bool inHomeFolder = isCanSearchInHomeFolder();
    if (inHomeFolder) {
        // The registry learns the scan locations, so that identifiers lead
        // to the applications kept there too.
        for (const QString& location : ScanLocationManager::shared().getLocations())
            Platform::LaunchServices::shared().registerFolder(location);
        m_pBundleIDsSearcher->findIDsInFoldersWithDelegate(shared_from_this());
    }
    // The extensions' identifiers are those of the items the extension
    // groups' refresh makes: a search started beside it goes on once they
    // are known, often before the refresh's end.
    ExtManager::sharedManager()->withBundleIDsOfItems(
        m_pScanningQueue, [self = shared_from_this(), inHomeFolder](const QStringList& identifiersOfExtensions) {
            if (inHomeFolder)
                self->m_pBundleIDsSearcher->findIDsInExtensions(identifiersOfExtensions);
            AppReport::shared().updateStatus(QStringLiteral("Search apps is about to end..."));
            // Comes last because it flushes whatever is still pending.
            self->notifyDelegateAboutComplete();
        });
}

void AppsSearcherBase::onFileManageAppsSearcherFoundAppWithPath(const QString& path)
{
    processAppWithPath(path, SearchSourceFileManager);
}

void AppsSearcherBase::onFileManageAppsSearcherStartScanningPath(const QString& path)
{
    if (const auto delegate = m_pDelegate.lock())
        delegate->onStartScanningPath(path);
}

bool AppsSearcherBase::isCanSearchInHomeFolder() const
{
    return DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue();
}

void AppsSearcherBase::onBundleIDsSearcherFoundBundleIDItem(const std::shared_ptr<BundleIdItem>& item)
{
    processBundleIdItem(item);
}

// The first matching rule decides. The temporary folder test leads, so no source or scan location
// can bring such a path back. A path such as "/opt/X.app", outside the scan locations, is accepted
// outright from the folder walk, but must be accessible when Spotlight or an identifier led to it.
bool AppsSearcherBase::shouldDisplayAppWithPath(const QString& path, int32_t fromSource) const
{
    if (path.startsWith(kTemporaryItemsPrefix))
        return false;
    if (path.startsWith(kApplicationsPrefix))
        return true;
    if (path.startsWith(homeFolderPrefix()))
        return true;
    if (ScanLocationManager::shared().containsPath(path))
        return true;
    if (fromSource == SearchSourceFileManager)
        return true;
    return DiskAccessRestoreManager::GetInstance().isPathAccessible(path);
}

void AppsSearcherBase::processAppWithPath(const QString& path, int32_t fromSource)
{
    if (path.isEmpty() || m_arrProcessedPaths.contains(path))
        return;
    // Marked before the filter runs, so a refused path is not tested again and the first source to
    // report a path settles its outcome. Paths are compared as exact strings.
    m_arrProcessedPaths.insert(path, true);
    if (shouldDisplayAppWithPath(path, fromSource))
        notifyDelegateAboutFoundAppWithPath(path);
}

void AppsSearcherBase::processBundleIdItem(const std::shared_ptr<BundleIdItem>& item)
{
    if (!item || item->str().isEmpty() || m_arrProcessedBundleIDs.contains(item->str()))
        return;
    m_arrProcessedBundleIDs.insert(item->str(), item);
    // Applications registered under the identifier go through the same path check as the others,
    // so one that was already found is not reported twice. The identifier itself is reported even
    // when no application belongs to it.
    addAdditionalPathsForBundleID(item->str());
    notifyDelegateAboutFoundBundleIdItem(item);
}

// The result tells whether the registry knew a path, not whether one was reported: it is true even
// if the paths were all repeats or filtered out.
bool AppsSearcherBase::addAdditionalPathsForBundleID(const QString& bundleId)
{
    Platform::LaunchServices& registry = Platform::LaunchServices::shared();
    QStringList paths;
    if (MacOSVersion::GetInstance().is_10_10_orHigher()) {
        paths = registry.applicationPathsForBundleIdentifier(bundleId);
    } else if (const QString path = registry.absolutePathForAppBundleWithIdentifier(bundleId); !path.isEmpty()) {
        paths.append(path);
    }
    for (const QString& path : paths)
        processAppWithPath(path, SearchSourceBundleId);
    return !paths.isEmpty();
}

// Paths and identifiers share this one date, so a batch of either kind makes the other wait. With
// the last turn at 0 ms, a call at 1000 ms gets false and one at 1001 ms gets true and restarts
// the interval.
bool AppsSearcherBase::takeHandOverTurn()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (m_pDelegateUpdateDate.msecsTo(now) <= kHandOverIntervalMs)
        return false;
    m_pDelegateUpdateDate = now;
    return true;
}

void AppsSearcherBase::notifyDelegateAboutFoundAppWithPath(const QString& path)
{
    if (m_pDelegate.expired())
        return;
    m_arrFoundAppsPaths.append(path);
    if (takeHandOverTurn())
        handOverFoundAppsPaths();
}

// Does not look at or move the hand-over date, so the call after the Spotlight paths goes out at
// once and leaves the timing of later batches alone.
void AppsSearcherBase::handOverFoundAppsPaths()
{
    if (m_arrFoundAppsPaths.isEmpty() || m_pDelegate.expired())
        return;
    // The exchange leaves the pending list empty and gives the block its own batch, so the
    // scanning queue can go on appending while the delegate's queue reads.
    QStringList batch = std::exchange(m_arrFoundAppsPaths, QStringList());
    scheduleOnWorkingQueue([batch](AppsSearcherDelegate& delegate) { delegate.onFoundAppsPaths(batch); });
}

void AppsSearcherBase::notifyDelegateAboutFoundBundleIdItem(const std::shared_ptr<BundleIdItem>& item)
{
    if (m_pDelegate.expired())
        return;
    // Kept when it is not yet time for a batch; a later identifier's turn or the completion
    // delivers it.
    m_arrFoundBundleIdItems.push_back(item);
    if (!takeHandOverTurn())
        return;
    auto batch = std::exchange(m_arrFoundBundleIdItems, {});
    scheduleOnWorkingQueue([batch](AppsSearcherDelegate& delegate) { delegate.onFoundBundleIdItems(batch); });
}

// Ignores the interval, so nothing found late is left behind. The remaining paths, the remaining
// identifiers and the completion travel in one block, which fixes their order; either list may be
// empty.
void AppsSearcherBase::notifyDelegateAboutComplete()
{
    if (m_pDelegate.expired())
        return;
    QStringList paths = std::exchange(m_arrFoundAppsPaths, QStringList());
    auto items = std::exchange(m_arrFoundBundleIdItems, {});
    scheduleOnWorkingQueue([paths, items](AppsSearcherDelegate& delegate) {
        delegate.onFoundAppsPaths(paths);
        delegate.onFoundBundleIdItems(items);
        AppReport::shared().updateStatus(QStringLiteral("End search apps..."));
        delegate.onAppsSearchComplete();
    });
}

void AppsSearcherBase::scheduleOnWorkingQueue(std::function<void(AppsSearcherDelegate&)> block)
{
    const std::shared_ptr<AppsSearcherDelegate> delegate = m_pDelegate.lock();
    if (!delegate)
        return;
    const std::shared_ptr<Platform::DispatchQueue> queue = delegate->getWorkingQueue();
    const std::weak_ptr<AppsSearcherDelegate> weakDelegate = delegate;
    // Captures the delegate weakly, so a waiting block does not prolong its life; the lock inside
    // then holds it until the block has returned.
    auto run = [self = shared_from_this(), weakDelegate, block = std::move(block)] {
        if (const auto current = weakDelegate.lock())
            block(*current);
    };
    // Like the separator itself: without a working queue, at once.
    if (queue)
        queue->async(std::move(run));
    else
        run();
}
