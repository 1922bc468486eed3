#include "Model/Extensions/ExtScannerBySpotlight.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/SpotlightEasySearch.h"
#include "Model/Extensions/ExtScannerBySpotlightDelegate.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

#include <algorithm>
#include <atomic>

void ExtScannerBySpotlight::startScanWithDelegate(
    const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
{
    m_delegate = delegate;
    scanWithCompletion(std::move(completion));
}

ExtScannerBySpotlight::ExtScannerBySpotlight()
    : m_queue(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.brisko.installationsScanQueue")))
{
}

void ExtScannerBySpotlight::scanWithCompletion(std::function<void()> completion)
{
    // The query walks the whole computer, the longest part of the scan: it
    // starts at once, while the quick folders are looked at. Its items are
    // made on the same serial queue after theirs (the look is queued
    // first), so that they still come after the quick folders' items and
    // after the completion.
    const auto source = spotlightSearchDelegate();
    const bool querying = source && !source->spotlightQueryString().isNull();
    const auto self = shared_from_this();
    m_queue->async([self, completion, querying] {
        self->findItemsInFolders();
        complete(self->m_delegate, self, completion);
        if (!querying)
            self->tellReportedItemsAfterCompletion(false);
    });
    if (querying && !findItemsUsingSpotlight())
        tellReportedItemsAfterCompletion(false);
}

void ExtScannerBySpotlight::findItemsInFolders()
{
    const auto source = spotlightSearchDelegate();
    if (!source)
        return;
    for (const QString& folder : source->pathsOfFoldersForFastScan())
        findItemsInFolderAtPath(folder);
}

void ExtScannerBySpotlight::findItemsInFolderAtPath(const QString& folder)
{
    const auto source = spotlightSearchDelegate();
    if (!source || folder.isEmpty())
        return;
    QStringList paths;
    for (const QString& name : Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(folder)) {
        if (source->isCanBuildItemWithFileNameDuringFastScan(name))
            paths.append(folder + QLatin1Char('/') + name);
    }
    source->addItemsWithContentPaths(paths);
}

QStringList ExtScannerBySpotlight::buildSearchFolders() const
{
    const auto& access = DiskAccessRestoreManager::GetInstance();
    return { NSUserDefaultsSettings::searchFilesInSystemFolders() ? access.getRootFolderPath()
                                                                  : access.getUserFolderPath() };
}

bool ExtScannerBySpotlight::findItemsUsingSpotlight()
{
    const auto source = spotlightSearchDelegate();
    const QString query = source ? source->spotlightQueryString() : QString();
    if (query.isNull())
        return false;
    const auto search = std::make_shared<SpotlightEasySearch>();
    const std::weak_ptr<ExtScannerBySpotlight> weak = weak_from_this();
    // The results are taken once: as soon as the walk has gathered them, on
    // its thread, rather than once the main queue hears of it (behind the
    // window's first painting, at a start), or those the time limit left.
    const auto taken = std::make_shared<std::atomic<bool>>(false);
    const auto take = [weak, taken](const std::shared_ptr<Platform::MetadataQuery>& results) {
        if (taken->exchange(true))
            return;
        QStringList paths;
        for (int index = 0; results && index < results->resultCount(); ++index) {
            const QVariant path = results->resultAtIndex(index).valueForAttribute(QStringLiteral("kMDItemPath"));
            if (path.typeId() == QMetaType::QString)
                paths.append(path.toString());
        }
        // The items are made off the main queue, and join it in one go.
        const auto scanner = weak.lock();
        if (!scanner)
            return;
        scanner->m_queue->async([weak, paths] {
            if (const auto scanner = weak.lock())
                scanner->tellReportedItemsAfterCompletion(scanner->createItemsWithPathsBySpotlight(paths));
        });
    };
    search->setResultBlock(
        [take](const auto&, const std::shared_ptr<Platform::MetadataQuery>& results) { take(results); });
    search->query()->setGatheredHandler([take, weakQuery = std::weak_ptr(search->query())] {
        if (const auto results = weakQuery.lock())
            take(results);
    });
    search->startQuery(query, buildSearchFolders());
    return true;
}

void ExtScannerBySpotlight::tellReportedItemsAfterCompletion(bool carryBundleIDs)
{
    ExtScanner::tellReportedItemsAfterCompletion(m_delegate, shared_from_this(), carryBundleIDs);
}

bool ExtScannerBySpotlight::createItemsWithPathsBySpotlight(const QStringList& paths)
{
    const auto source = spotlightSearchDelegate();
    if (!source)
        return false;
    QStringList found;
    for (const QString& path : paths) {
        // A file that went while the query gathered is no result.
        if (source->isCanBuildItemWithPathDuringSpotlightScan(path)
            && NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path))
            found.append(path);
    }
    const std::vector<std::shared_ptr<GenericExtItem>> made = source->addItemsWithContentPaths(found);
    return std::any_of(made.begin(), made.end(), [](const auto& item) { return item && !item->bundleID().isEmpty(); });
}

std::shared_ptr<ExtScannerBySpotlightDelegate> ExtScannerBySpotlight::spotlightSearchDelegate() const
{
    std::lock_guard lock(m_lock);
    return m_spotlightSearchDelegate.lock();
}

void ExtScannerBySpotlight::setSpotlightSearchDelegate(const std::shared_ptr<ExtScannerBySpotlightDelegate>& delegate)
{
    std::lock_guard lock(m_lock);
    m_spotlightSearchDelegate = delegate;
}
