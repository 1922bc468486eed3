/*
 * Keeps one item per path for groups whose items a Spotlight search finds, in a map guarded by
 * m_lock. Paths arrive singly or in batches; either way a new item is marked as one that cannot be
 * disabled, entered in the map and queued for the main queue with the current content generation.
 * The building methods here make and accept nothing during a fast scan, so a concrete group has to
 * override them. Clearing the content empties the map, and later scans build their items anew.
 */
#include "Model/Extensions/ExtGroupWithSpotlightSearch.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/ExtScannerBySpotlight.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Platform/Dispatch/Slices.h"

#include <QSet>

#include <vector>

std::shared_ptr<ExtScanner> ExtGroupWithSpotlightSearch::buildScanner()
{
    auto scanner = std::make_shared<ExtScannerBySpotlight>();
    scanner->setSpotlightSearchDelegate(std::static_pointer_cast<ExtGroupWithSpotlightSearch>(shared_from_this()));
    return scanner;
}

void ExtGroupWithSpotlightSearch::clearContent()
{
    GenericExtGroup::clearContent();
    std::lock_guard lock(m_lock);
    m_createdItemsByPaths.clear();
}

bool ExtGroupWithSpotlightSearch::isCanBuildItemWithFileNameDuringFastScan(const QString&) const
{
    return false;
}

bool ExtGroupWithSpotlightSearch::isCanBuildItemWithPathDuringSpotlightScan(const QString& path) const
{
    if (path.isEmpty())
        return false;
    static const QStringList systemFolders { QStringLiteral("/bin/"), QStringLiteral("/cores/"),
        QStringLiteral("/Library/"), QStringLiteral("/Network/"), QStringLiteral("/private/"), QStringLiteral("/sbin/"),
        QStringLiteral("/System/"), QStringLiteral("/usr/") };
    // The closing slash keeps a sibling such as "~/Library Old" from matching. With both tests,
    // "/usr/local/x" and "~/Library/x" are refused and "/Applications/A.app" is accepted.
    static const QString userLibrary = PathsGenerator::GetInstance().buildUserLibraryDirectory() + QLatin1Char('/');
    for (const QString& folder : systemFolders) {
        if (path.startsWith(folder))
            return false;
    }
    return !path.startsWith(userLibrary);
}

std::shared_ptr<GenericExtItem> ExtGroupWithSpotlightSearch::buildItemWithContentPath(const QString&)
{
    return nullptr;
}

std::shared_ptr<GenericExtItem> ExtGroupWithSpotlightSearch::findCreatedItemByPath(const QString& path) const
{
    std::lock_guard lock(m_lock);
    return m_createdItemsByPaths.value(path);
}

std::shared_ptr<GenericExtItem> ExtGroupWithSpotlightSearch::addItemWithContentPath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // Held while the item is built, so a second caller with the same path waits and then gets the
    // same item.
    std::lock_guard lock(m_lock);
    if (const auto known = m_createdItemsByPaths.value(path))
        return known;
    const auto item = buildItemWithContentPath(path);
    // A refused path is not remembered, so the next call tries it again.
    if (!item)
        return nullptr;
    item->setCanBeDisabled(false);
    m_createdItemsByPaths.insert(path, item);
    // An item of an earlier scan, still on its way, is dropped.
    addItemOnMainQueue(item, nullptr, contentGeneration());
    return item;
}

std::vector<std::shared_ptr<GenericExtItem>> ExtGroupWithSpotlightSearch::addItemsWithContentPaths(
    const QStringList& paths)
{
    // Making an item (its size is asked for at once) is most of the work
    // for a query's hundreds of files.
    QStringList missing;
    {
        // The lock covers only the choice of paths, not the slow building. With b already known,
        // the paths a, b, a leave just a.
        std::lock_guard lock(m_lock);
        QSet<QString> listed;
        for (const QString& path : paths) {
            if (!path.isEmpty() && !m_createdItemsByPaths.contains(path) && !listed.contains(path)) {
                listed.insert(path);
                missing.append(path);
            }
        }
    }
    // Sized in advance, so each thread writes only its own element and needs no lock; built[i]
    // belongs to missing[i].
    std::vector<std::shared_ptr<GenericExtItem>> built(size_t(missing.size()));
    // Overrides of buildItemWithContentPath run here on several threads at once and without
    // m_lock.
    Platform::performInSlices(built.size(), ItemThreads,
        [this, &missing, &built](size_t index) { built[index] = buildItemWithContentPath(missing[qsizetype(index)]); });
    std::vector<std::shared_ptr<GenericExtItem>> added;
    std::lock_guard lock(m_lock);
    for (size_t index = 0; index < built.size(); ++index) {
        const auto& item = built[index];
        const QString& path = missing[qsizetype(index)];
        // One made meanwhile by another caller stays the path's item.
        if (!item || m_createdItemsByPaths.contains(path))
            continue;
        item->setCanBeDisabled(false);
        m_createdItemsByPaths.insert(path, item);
        addItemOnMainQueue(item, nullptr, contentGeneration());
        added.push_back(item);
    }
    // Holds only the items added by this call; paths known before are left out, whereas
    // addItemWithContentPath returns their item.
    return added;
}

bool ExtGroupWithSpotlightSearch::addToSkipListItemWithPath(const QString& path)
{
    if (!isCanBuildItemWithFileNameDuringFastScan(path))
        return false;
    // A path already known yields its existing item, which still goes to the skip list.
    const auto item = addItemWithContentPath(path);
    const auto skipList = ExtManager::sharedManager()->skipList();
    if (!item || !skipList)
        return false;
    skipList->addExtItem(item);
    return true;
}
