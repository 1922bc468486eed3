#include "Core/VQLog.h"

#include "Core/LogManager.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/VQLogFactory.h"
#include "Core/VQLogGroup.h"
#include "Core/VQLogItem.h"
#include "Core/WritableLog.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/Removal/EmptyFolderRemoveItem.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Slices.h"
#include "Platform/Foundation/PathText.h"


#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

VQLogReferences::BeforeReference& beforeReference()
{
    static VQLogReferences::BeforeReference hook;
    return hook;
}

// Any one of the applications that hold a related file; the smallest
// identifier, so that the same run always logs it in the same group. The
// files of one application come together: the identifier of the last
// application asked is kept for the next file it holds (the model does
// not change while the caller's thread asks the items).
class RelatedFileIdentifiers {
public:
    QString of(const AppDependencyItem& item)
    {
        QString chosen;
        item.forEachAppItem([&](const std::shared_ptr<AppsContainer>& appItem) {
            if (appItem != m_lastAppItem) {
                const auto domain = appItem ? appItem->domainIdentifier() : nullptr;
                m_lastIdentifier = domain ? domain->uniqueIdentifier() : QString();
                // Held, so that no other application item is made at its
                // address meanwhile.
                m_lastAppItem = appItem;
            }
            if (!m_lastIdentifier.isEmpty() && (chosen.isEmpty() || m_lastIdentifier < chosen))
                chosen = m_lastIdentifier;
        });
        return chosen;
    }

private:
    std::shared_ptr<AppsContainer> m_lastAppItem;
    QString m_lastIdentifier;
};

// The application identifier and path of an item the log follows; both
// null for any other item.
std::pair<QString, QString> identifierAndPath(
    const std::shared_ptr<UnifiedRemoveItem>& item, RelatedFileIdentifiers& identifiers)
{
    if (!item)
        return {};
    if (const AppDependencyItem* related = item->asRelatedFile())
        return { identifiers.of(*related), related->getUnifiedRemoveFileItemPath() };
    // An emptied folder is logged as the related file it is removed through.
    if (const auto folder = std::dynamic_pointer_cast<EmptyFolderRemoveItem>(item))
        return identifierAndPath(folder->dependencyItem(), identifiers);
    if (const auto row = std::dynamic_pointer_cast<RemoveDisplayFileItem>(item)) {
        const auto remover = std::dynamic_pointer_cast<FastRemoveItem>(row->delegate());
        if (!remover)
            return {};
        const auto domain = remover->getDomainIdentifier();
        return { domain ? domain->uniqueIdentifier() : QString(), row->getCachedPath() };
    }
    return {};
}

} // namespace

VQLog& VQLog::shared()
{
    static VQLog instance;
    return instance;
}

void VQLogReferences::setBeforeReferenceForTesting(BeforeReference hook)
{
    beforeReference() = std::move(hook);
}

void VQLogReferences::waitBeforeTouching(std::size_t index)
{
    waitForItems(index + 1);
    // Known once the first reference is taken.
    if (index < m_lastInside.size() && m_lastInside[index] > index)
        waitForItems(m_lastInside[index] + 1);
}

bool VQLogReferences::mayTouch(std::size_t index) const
{
    if (m_taken.load() < index + 1)
        return false;
    return index >= m_lastInside.size() || m_lastInside[index] <= index || m_taken.load() >= m_lastInside[index] + 1;
}

void VQLogReferences::waitForItems(std::size_t count)
{
    if (m_taken.load() >= count)
        return;
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    m_changed.wait(lock, [&] { return m_taken.load() >= count; });
    --m_waiting;
}

void VQLogReferences::setTaken(std::size_t count)
{
    if (m_taken.load() >= count)
        return;
    m_taken.store(count);
    // Both counters are sequentially consistent: a waiter that did not see
    // the new count is seen waiting here, and the lock orders the wake-up
    // after its wait began.
    if (m_waiting.load() > 0) {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }
}

void VQLogReferences::noteRemoved(std::size_t index)
{
    if (index < m_removed.size())
        m_removed[index] = 1;
}

void VQLogReferences::settleDone(std::size_t count)
{
    // Only further than asked before (the engine tells after each short
    // run of items), and only for a log that follows files.
    if (!m_isLoggingTurnOn || !m_queue)
        return;
    std::size_t asked = m_settleAsked.load();
    do {
        if (count <= asked)
            return;
    } while (!m_settleAsked.compare_exchange_weak(asked, count));
    // After the references (the same serial queue), which list the files.
    m_queue->async([self = shared_from_this(), count] {
        const std::size_t end = std::min(count, self->m_itemAt.size());
        if (self->m_settled >= end)
            return;
        Platform::FileReference::Resolver resolver;
        for (; self->m_settled < end; ++self->m_settled) {
            VQLogItem* item = self->m_itemAt[self->m_settled];
            if (!item || !self->m_removed[self->m_settled] || !item->settle(resolver))
                continue;
            // Its record too, while the removal goes on.
            std::optional<Log::FileRecord> record = VQLogGroup::recordOf(*item);
            if (record)
                record->value = Log::valueOf(*record);
            item->keepSettledRecord(std::move(record));
        }
    });
}

VQLog::VQLog()
    : m_factory(std::make_shared<VQLogFactory>())
    , m_referenceQueue(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.removal-log.references")))
{
    LogManager::shared().setLogFactory(m_factory);
}

VQLog::NamedFiles VQLog::namesOf(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items)
{
    NamedFiles named;
    named.reserve(items.size());
    RelatedFileIdentifiers identifiers;
    for (const auto& item : items)
        named.push_back(identifierAndPath(item, identifiers));
    return named;
}

std::vector<std::size_t> VQLog::lastInsideOf(const NamedFiles& named)
{
    std::vector<std::size_t> last(named.size());
    // Each path without its trailing slashes (a view of the item's path).
    std::vector<QStringView> paths(named.size());
    // The items of each path: an open table of each item's hash and its
    // position + 1 (0 for a free slot), at most half full; the items of one
    // path lie in one run of taken slots. The first reference waits for
    // this table: a slot holds the low half of the hash, the paths compared
    // where those meet.
    std::size_t size = 16;
    while (size < named.size() * 2)
        size *= 2;
    const std::size_t mask = size - 1;
    std::vector<std::pair<uint32_t, uint32_t>> itemsOfPath(size);
    const auto slotOf = [mask](std::size_t hash) { return (hash * 0x9E3779B97F4A7C15ULL >> 20) & mask; };
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    // The lengths of the items' paths, as far as kLongPath (which stands for
    // every longer one): a beginning of another length is no item's path.
    constexpr std::size_t kLongPath = 4096;
    std::vector<bool> lengths(kLongPath + 1);
    for (std::size_t index = 0; index < named.size(); ++index) {
        last[index] = index;
        QStringView path(named[index].second);
        if (path.isEmpty())
            continue;
        while (path.size() > 1 && path.back() == QLatin1Char('/'))
            path.chop(1);
        paths[index] = path;
        const std::size_t hash = Platform::PathText::hashOf(path);
        std::size_t slot = slotOf(hash);
        while (itemsOfPath[slot].second != 0)
            slot = (slot + 1) & mask;
        itemsOfPath[slot] = { uint32_t(hash), uint32_t(index + 1) };
        shortest = std::min(shortest, path.size());
        lengths[std::min(std::size_t(path.size()), kLongPath)] = true;
    }
    // A path is inside each path that it starts with, followed by a slash:
    // look up its own beginnings up to each slash, as far as any item's
    // path is long, of the lengths items' paths have (the few items a path
    // may lie in).
    for (std::size_t index = 0; index < named.size(); ++index) {
        const QStringView path = paths[index];
        const char16_t* text = path.utf16();
        for (qsizetype slash = path.size() - 1; slash > 0 && slash >= shortest; --slash) {
            if (text[slash] != u'/' || !lengths[std::min(std::size_t(slash), kLongPath)])
                continue;
            const QStringView outerPath = path.left(slash);
            const std::size_t hash = Platform::PathText::hashOf(outerPath);
            for (std::size_t slot = slotOf(hash); itemsOfPath[slot].second != 0; slot = (slot + 1) & mask) {
                const auto& [slotHash, position] = itemsOfPath[slot];
                if (slotHash == uint32_t(hash) && paths[position - 1] == outerPath)
                    last[position - 1] = std::max(last[position - 1], index);
            }
        }
    }
    return last;
}

std::vector<std::size_t> VQLog::firstListingsOf(const NamedFiles& named)
{
    std::vector<std::size_t> first(named.size());
    // An open table of each first listing's hash and its position + 1 (0
    // for a free slot), at most half full.
    std::size_t size = 16;
    while (size < named.size() * 2)
        size *= 2;
    const std::size_t mask = size - 1;
    std::vector<std::pair<std::size_t, std::size_t>> listings(size);
    for (std::size_t index = 0; index < named.size(); ++index) {
        first[index] = index;
        const auto& [identifier, path] = named[index];
        if (identifier.isEmpty() || path.isEmpty())
            continue;
        const std::size_t hash = Platform::PathText::hashOf(path);
        std::size_t slot = (hash * 0x9E3779B97F4A7C15ULL >> 20) & mask;
        for (; listings[slot].second != 0; slot = (slot + 1) & mask) {
            const auto& [slotHash, position] = listings[slot];
            if (slotHash == hash && named[position - 1].second == path) {
                first[index] = position - 1;
                break;
            }
        }
        if (first[index] == index)
            listings[slot] = { hash, index + 1 };
    }
    return first;
}

std::vector<std::shared_ptr<VQLogGroup>> VQLog::followFiles(const NamedFiles& named, VQLogReferences* references)
{
    std::map<QString, std::shared_ptr<VQLogGroup>> groups;
    Platform::FileReference::CanonicalFolders folders;
    // A path listed again shares the reference taken at its first listing,
    // which its item keeps.
    const std::vector<std::size_t> first = firstListingsOf(named);
    std::vector<const Platform::FileReference*> referenceAt(named.size(), nullptr);
    if (references)
        references->m_itemAt.assign(named.size(), nullptr);
    // The group of the last item, as the files of one application come
    // together.
    const QString* lastIdentifier = nullptr;
    VQLogGroup* lastGroup = nullptr;
    for (std::size_t index = 0; index < named.size(); ++index) {
        // Every item before this one has its reference.
        if (references)
            references->setTaken(index);
        if (references && beforeReference())
            beforeReference()(index);
        const auto& [identifier, path] = named[index];
        if (identifier.isEmpty() || path.isEmpty())
            continue;
        if (!lastIdentifier || identifier != *lastIdentifier) {
            auto& group = groups[identifier];
            if (!group)
                group = std::make_shared<VQLogGroup>(identifier);
            lastIdentifier = &identifier;
            lastGroup = group.get();
        }
        // A path listed again in its group is the file listed before.
        VQLogItem* item = first[index] == index
            ? lastGroup->itemAtPathOrAdd(path, Platform::FileReference(path, folders))
            : lastGroup->itemAtPathOrAdd(path, *referenceAt[first[index]]);
        referenceAt[index] = &item->getSourceReferenceUrl();
        if (references)
            references->m_itemAt[index] = item;
    }
    std::vector<std::shared_ptr<VQLogGroup>> list;
    for (const auto& [identifier, group] : groups)
        list.push_back(group);
    return list;
}

void VQLog::beginLogForRemoveItems(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items)
{
    beginLogOfGroups(followFiles(namesOf(items), nullptr));
}

std::shared_ptr<VQLogReferences> VQLog::beginLogForRemoveItemsInOrder(
    const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items)
{
    auto references = std::make_shared<VQLogReferences>();
    references->m_isLoggingTurnOn = NSUserDefaultsSettings::logRemovedFiles();
    if (!references->m_isLoggingTurnOn) {
        references->setTaken(items.size());
        return references;
    }
    // The items are asked for their applications here, on the caller's
    // thread; the files are looked at on the log's queue.
    NamedFiles named = namesOf(items);
    auto groups = std::make_shared<std::vector<std::shared_ptr<VQLogGroup>>>();
    references->m_count = items.size();
    references->m_groups = groups;
    references->m_queue = m_referenceQueue;
    references->m_removed.assign(items.size(), 0);
    m_referenceQueue->async([references, groups, named = std::move(named)] {
        references->setLastInside(lastInsideOf(named));
        *groups = followFiles(named, references.get());
        references->setTaken(named.size());
        // Listed now, while the removal goes, for the log's closing.
        for (const auto& group : *groups)
            group->itemsInOrder();
    });
    return references;
}

void VQLog::endLog(const std::shared_ptr<VQLogReferences>& log)
{
    if (!log || !log->m_isLoggingTurnOn)
        return;
    log->waitForItems(log->m_count);
    // The groups are listed after the last reference, and the files done
    // settle on the same queue: wait for both. The groups go with the log,
    // so no settling may follow.
    m_referenceQueue->sync([&log] { log->m_itemAt.clear(); });
    Groups groups;
    if (const auto pending = std::exchange(log->m_groups, nullptr)) {
        for (const auto& group : *pending) {
            if (group && !group->getIdentifier().isEmpty())
                groups[group->getIdentifier()] = group;
        }
    }
    std::lock_guard lock(m_mutex);
    writeLogOf(groups);
    // Thousands of items go with the groups: not on the caller's time.
    Platform::DispatchQueue::global()->async([groups = std::move(groups)] {});
}

void VQLog::beginLogOfGroups(const std::vector<std::shared_ptr<VQLogGroup>>& groups)
{
    endLog();
    std::lock_guard lock(m_mutex);
    m_isLoggingTurnOn = NSUserDefaultsSettings::logRemovedFiles();
    if (!m_isLoggingTurnOn)
        return;
    for (const auto& group : groups)
        addGroup(group);
}

void VQLog::endLog()
{
    std::lock_guard lock(m_mutex);
    if (!m_isLoggingTurnOn)
        return;
    writeLogOf(m_groups);
    // Thousands of items go with the groups: not on the caller's time.
    Platform::DispatchQueue::global()->async([groups = std::exchange(m_groups, {})] {});
}

void VQLog::writeLogOf(const Groups& groups)
{
    // Each file is looked at now, after the removal (what it was found at
    // before forgotten), unless it settled while the removal went; the
    // files of a folder that is gone all at once.
    // A log is written when any file was removed, with the records of each
    // group.
    auto records = lookAtFiles(groups);
    const bool anyRemoved
        = std::any_of(records.begin(), records.end(), [](const auto& group) { return !group.second.empty(); });
    if (!anyRemoved)
        return;
    LogManager& manager = LogManager::shared();
    manager.beginLog();
    if (const auto log = manager.getCurrentLog()) {
        for (auto& [identifier, groupRecords] : records)
            log->inGroupWithIdFileRecords(identifier, std::move(groupRecords));
    }
    manager.endLog();
}

std::vector<std::pair<QString, std::vector<Log::FileRecord>>> VQLog::lookAtFiles(const Groups& groups)
{
    std::vector<VQLogItem*> files;
    // Each group's identifier and where its files end in the list.
    std::vector<std::pair<QString, std::size_t>> groupEnds;
    for (const auto& [identifier, group] : groups) {
        const std::vector<VQLogItem*>& items = group->itemsInOrder();
        files.insert(files.end(), items.begin(), items.end());
        groupEnds.emplace_back(identifier, files.size());
    }
    // In slices of files next to each other (a group keeps its files in
    // the order of their paths, so the files of a folder come together),
    // each through a resolver of its own, on several threads; each file's
    // record is made while the file is at hand.
    std::vector<std::optional<Log::FileRecord>> made(files.size());
    constexpr std::size_t kSlice = 512;
    Platform::performInSlices((files.size() + kSlice - 1) / kSlice, 8, [&files, &made](std::size_t slice) {
        Platform::FileReference::Resolver resolver;
        const std::size_t end = std::min(files.size(), (slice + 1) * kSlice);
        for (std::size_t index = slice * kSlice; index < end; ++index) {
            if (files[index]->takeSettledRecord(&made[index]))
                continue;
            files[index]->lookAgain(resolver);
            made[index] = VQLogGroup::recordOf(*files[index]);
        }
    });
    std::vector<std::pair<QString, std::vector<Log::FileRecord>>> records;
    std::size_t begin = 0;
    for (const auto& [identifier, end] : groupEnds) {
        std::vector<Log::FileRecord> groupRecords;
        groupRecords.reserve(std::size_t(std::count_if(made.begin() + std::ptrdiff_t(begin),
            made.begin() + std::ptrdiff_t(end), [](const auto& record) { return record.has_value(); })));
        for (std::size_t index = begin; index < end; ++index) {
            if (made[index])
                groupRecords.push_back(std::move(*made[index]));
        }
        records.emplace_back(identifier, std::move(groupRecords));
        begin = end;
    }
    return records;
}

void VQLog::addGroup(const std::shared_ptr<VQLogGroup>& group)
{
    if (!group || group->getIdentifier().isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_groups[group->getIdentifier()] = group;
}

std::shared_ptr<VQLogGroup> VQLog::groupWithIdentifier(const QString& identifier) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_groups.find(identifier);
    return found == m_groups.end() ? nullptr : found->second;
}

std::shared_ptr<VQLogGroup> VQLog::groupById(const QString& identifier) const
{
    return groupWithIdentifier(identifier);
}

bool VQLog::hasRemovedItems() const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [identifier, group] : m_groups) {
        if (group->hasRemovedItems())
            return true;
    }
    return false;
}

void VQLog::clearCache() const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [identifier, group] : m_groups)
        group->clearCache();
}

bool VQLog::isLoggingTurnOn() const
{
    std::lock_guard lock(m_mutex);
    return m_isLoggingTurnOn;
}

QString VQLog::logFolderPath() const
{
    return m_factory->logFolderPath();
}
