#include "Model/Extensions/ExtGroupWithSpotlightSearch.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/ExtScannerBySpotlight.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"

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
    // An item of an earlier scan, still on its way, is dropped.
    addItemOnMainQueue(item, nullptr, contentGeneration());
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
