#include "Model/Extensions/ExtGroupWithSpotlightSearch.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/ExtScannerBySpotlight.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Platform/Dispatch/DispatchQueue.h"

std::shared_ptr<ExtScanner> ExtGroupWithSpotlightSearch::buildScanner()
{
    auto scanner = std::make_shared<ExtScannerBySpotlight>();
    scanner->setSpotlightSearchDelegate(std::static_pointer_cast<ExtGroupWithSpotlightSearch>(shared_from_this()));
    return scanner;
}

void ExtGroupWithSpotlightSearch::clearContent()
{
    GenericExtGroup::clearContent();
    ++m_contentGeneration;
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
    std::lock_guard lock(m_lock);
    if (const auto known = m_createdItemsByPaths.value(path))
        return known;
    const auto item = buildItemWithContentPath(path);
    if (!item)
        return nullptr;
    item->setCanBeDisabled(false);
    m_createdItemsByPaths.insert(path, item);
    const std::weak_ptr<GenericExtGroup> weak = weak_from_this();
    const uint64_t generation = m_contentGeneration.load();
    Platform::DispatchQueue::main()->async([weak, item, generation] {
        const auto group = std::static_pointer_cast<ExtGroupWithSpotlightSearch>(weak.lock());
        if (group && group->m_contentGeneration.load() == generation)
            group->addItem(item);
    });
    return item;
}

bool ExtGroupWithSpotlightSearch::addToSkipListItemWithPath(const QString& path)
{
    if (!isCanBuildItemWithFileNameDuringFastScan(path))
        return false;
    const auto item = addItemWithContentPath(path);
    const auto skipList = ExtManager::sharedManager()->skipList();
    if (!item || !skipList)
        return false;
    skipList->addExtItem(item);
    return true;
}
