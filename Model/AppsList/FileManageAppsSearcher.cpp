/*
 * Walks each accessible scan location, then the Trash when the delegate allows it, and reports the
 * application bundles it meets to the delegate. findAppsInFolder hands the entries of one
 * enumerator to processURL, which reports an application, prunes the walk or passes an alias on.
 * processAliasFile resolves the alias and calls processURL again with no enumerator, and that
 * missing enumerator is what ends a chain of aliases. The weak delegate is locked at each use, so
 * losing it silences the reports but does not stop a walk under way.
 */
#include "Model/AppsList/FileManageAppsSearcher.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppsList/FileManageAppsSearcherDelegate.h"
#include "Platform/Foundation/AliasFile.h"
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/FilePackages.h"

#include <QFileInfo>

namespace {

// The group types of the aliases the separator is told of.
constexpr int32_t kAliasesGroupType = 16;
constexpr int32_t kBrokenAliasGroupType = 17;

// Locations the user added are walked without a limit, the default ones two
// levels deep.
constexpr int kDefaultLocationDepth = 2;
constexpr int kNoDepthLimit = -1;

} // namespace

std::shared_ptr<FileManageAppsSearcher> FileManageAppsSearcher::init()
{
    return std::make_shared<FileManageAppsSearcher>();
}

void FileManageAppsSearcher::findAppsWithDelegate(const std::shared_ptr<FileManageAppsSearcherDelegate>& delegate)
{
    m_pDelegate = delegate;
    AppReport& report = AppReport::shared();
    const DiskAccessRestoreManager& access = DiskAccessRestoreManager::GetInstance();
    ScanLocationManager& locations = ScanLocationManager::shared();

    report.updateStatus(QStringLiteral("Start search apps in locations..."));
    for (const QString& location : locations.getLocations()) {
        // An inaccessible location is passed over silently: neither the delegate nor the report
        // hears of it.
        if (!access.isPathAccessible(location))
            continue;
        if (const auto strong = m_pDelegate.lock())
            strong->onFileManageAppsSearcherStartScanningPath(location);
        report.updateStatus(QStringLiteral("Start search apps in %1...").arg(location));
        findAppsInFolder(location, locations.isDefaultPath(location) ? kNoDepthLimit : kDefaultLocationDepth);
        report.updateStatus(QStringLiteral("End search apps in %1...").arg(location));
    }
    report.updateStatus(QStringLiteral("End search apps in locations..."));

    // The strong pointer is held to the end of the function, so the delegate outlives the Trash
    // walk. With no delegate left the Trash is not walked at all.
    const auto strong = m_pDelegate.lock();
    if (strong && strong->isCanSearchInHomeFolder()) {
        const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
        report.updateStatus(QStringLiteral("Start search apps in Trash..."));
        findAppsInFolder(trash, kNoDepthLimit);
        strong->onFileManageAppsSearcherStartScanningPath(trash);
        report.updateStatus(QStringLiteral("End search apps in Trash..."));
    }
}

void FileManageAppsSearcher::findAppsInFolder(const QString& folder, int depth)
{
    // Unreadable entries are passed over; the walk goes on.
    Platform::DirectoryEnumerator enumerator(folder, Platform::DirectoryEnumerator::NoOptions);
    while (const std::optional<Platform::DirectoryEntry> entry = enumerator.nextObject()) {
        processURL(*entry, &enumerator);
        // The entry is examined before the limit is applied. With depth 2, an entry at level 1 may
        // be entered, while one at level 2 is still reported if it is an application, but its
        // contents are not visited.
        if (depth > 0 && entry->level >= depth)
            enumerator.skipDescendants();
    }
}

void FileManageAppsSearcher::processURL(
    const Platform::DirectoryEntry& entry, Platform::DirectoryEnumerator* enumerator)
{
    if (entry.isAlias) {
        // An alias met as the target of another one is not followed: one
        // level only.
        if (enumerator)
            processAliasFile(entry);
        return;
    }
    if (!entry.values.isDirectory)
        return;
    // Tested before the application check, so an application folder with a link count of 2 is
    // neither entered nor reported.
    if (entry.values.linkCount >= 2) {
        if (enumerator)
            enumerator->skipDescendants();
        return;
    }
    // The bundle is pruned as well as reported, so applications nested inside it are not reported
    // on their own.
    if (ApplicationDirectoryUtils::isApplicationAtPath(entry.path)) {
        if (enumerator)
            enumerator->skipDescendants();
        processAppPath(entry.path);
        return;
    }
    if (entry.isPackage && enumerator)
        enumerator->skipDescendants();
}

void FileManageAppsSearcher::processAliasFile(const Platform::DirectoryEntry& entry)
{
    const std::shared_ptr<DependenciesTreeSeparator> separator = DependenciesTreeSeparator::GetInstance();
    const QString target = Platform::AliasFile::resolve(entry.path);
    if (target.isNull()) {
        separator->addAliasPath(entry.path, kBrokenAliasGroupType);
        return;
    }
    // Only aliases that lead to an application, or nowhere, are recorded.
    if (ApplicationDirectoryUtils::isApplicationAtPath(target))
        separator->addAliasPath(entry.path, kAliasesGroupType);
    // Without an enumerator nothing is entered: an alias to an application reports it, while an
    // alias to a folder full of applications reports none of them.
    processURL(entryForPath(target), nullptr);
}

void FileManageAppsSearcher::processAppPath(const QString& path)
{
    if (const auto delegate = m_pDelegate.lock())
        delegate->onFileManageAppsSearcherFoundAppWithPath(path);
}

Platform::DirectoryEntry FileManageAppsSearcher::entryForPath(const QString& path)
{
    Platform::DirectoryEntry entry;
    entry.path = path;
    entry.name = QFileInfo(path).fileName();
    entry.values = Platform::FileManager::defaultManager().resourceValues(path);
    // A target that is itself a symbolic link is marked here, which makes processURL drop it. The
    // level stays unset, as processURL does not read it.
    entry.isAlias = entry.values.isSymbolicLink;
    entry.isPackage = entry.values.isDirectory && Platform::FilePackages::isFilePackageAtPath(path);
    return entry;
}
