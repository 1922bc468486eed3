/*
 * Keeps the files of one application in a map and turns those no longer in place into log records.
 * Both ways of adding an item mark the flat list as stale, itemsInOrder rebuilds it on demand, and
 * removedRecords works from it. The map owns the items; the list holds bare pointers into it.
 * Nothing here locks, so no item may be added while records are being made.
 */
#include "Core/VQLogGroup.h"

#include "Core/Log.h"
#include "Core/VQLogItem.h"
#include "Platform/Dispatch/Slices.h"

#include <algorithm>
#include <optional>

VQLogGroup::VQLogGroup(const QString& identifier)
    : m_identifier(identifier)
{
}

void VQLogGroup::cacheItem(const std::shared_ptr<VQLogItem>& item)
{
    if (!item || item->getSourcePath().isEmpty())
        return;
    m_items[item->getSourcePath()] = item;
    // Needed even when the map keeps its size: the list would still point to the item just
    // replaced.
    m_itemsListed = false;
}

VQLogItem* VQLogGroup::itemAtPathOrAdd(const QString& path, const Platform::FileReference& reference)
{
    if (path.isEmpty())
        return nullptr;
    // The hint is only a hint: a path of another place is searched for,
    // and one there already found.
    const auto size = m_items.size();
    const auto position = m_items.try_emplace(m_nextPlace, path);
    // The hinted try_emplace does not tell whether it inserted, so the size does. A new entry
    // holds a null pointer until filled here; an existing one keeps its item and the given
    // reference is unused.
    if (m_items.size() != size) {
        position->second = std::make_shared<VQLogItem>(path, reference);
        m_itemsListed = false;
    }
    m_nextPlace = std::next(position);
    return position->second.get();
}

const std::vector<VQLogItem*>& VQLogGroup::itemsInOrder() const
{
    if (!m_itemsListed) {
        m_itemsInOrder.clear();
        m_itemsInOrder.reserve(m_items.size());
        for (const auto& [path, item] : m_items)
            m_itemsInOrder.push_back(item.get());
        m_itemsListed = true;
    }
    return m_itemsInOrder;
}

bool VQLogGroup::hasRemovedItems() const
{
    for (const auto& [path, item] : m_items) {
        if (item->isRemoved())
            return true;
    }
    return false;
}

void VQLogGroup::writeToLog(Log& log) const
{
    log.inGroupWithIdFileRecords(m_identifier, removedRecords());
}

std::vector<Log::FileRecord> VQLogGroup::removedRecords() const
{
    // Listed before the slices start, so that their threads only read the list.
    const std::vector<VQLogItem*>& items = itemsInOrder();
    // Each item's record in its place, or none for an item in place.
    std::vector<std::optional<Log::FileRecord>> made(items.size());
    constexpr std::size_t kSlice = 1024;
    // Each slice writes its own range of `made`, which needs no lock.
    const auto makeSlice = [&items, &made](std::size_t slice) {
        const std::size_t end = std::min(items.size(), (slice + 1) * kSlice);
        for (std::size_t index = slice * kSlice; index < end; ++index)
            made[index] = recordOf(*items[index]);
    };
    // Rounded up: 2500 items make 3 slices, the last covering indexes 2048 to 2499.
    const std::size_t slices = (items.size() + kSlice - 1) / kSlice;
    if (slices >= 2)
        Platform::performInSlices(slices, 8, makeSlice);
    else if (slices == 1)
        makeSlice(0);
    std::vector<Log::FileRecord> records;
    records.reserve(std::size_t(std::count_if(made.begin(), made.end(), [](const auto& record) { return record.has_value(); })));
    // Collected by index, so the records keep the order of the paths whichever slice finished
    // first.
    for (auto& record : made) {
        if (record)
            records.push_back(std::move(*record));
    }
    return records;
}

std::optional<Log::FileRecord> VQLogGroup::recordOf(VQLogItem& item)
{
    if (!item.isRemoved())
        return std::nullopt;
    Log::FileRecord record;
    record.configurator.saveOnlyPathData = true;
    record.configurator.path = item.getSourcePath();
    record.newPath = item.pathInTrash();
    record.kind = record.newPath.isEmpty() ? Log::FileRecord::Kind::Removed : Log::FileRecord::Kind::MovedToTrash;
    return record;
}

void VQLogGroup::clearCache() const
{
    for (const auto& [path, item] : m_items)
        item->clearCache();
}
