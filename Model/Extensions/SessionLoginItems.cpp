#include "Model/Extensions/SessionLoginItems.h"

#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QImage>

#include <cerrno>
#include <optional>

namespace {

// The index of the first entry equal to the record; -1 for none.
int indexOfRecord(
    const QList<Platform::SessionLoginItemEntry>& entries, const std::shared_ptr<SessionLoginItemRecord>& record)
{
    for (int i = 0; record && i < entries.size(); ++i) {
        if (SessionLoginItemRecord::initWithURL(entries[i].url, entries[i].displayName)->isEqualToRecord(record))
            return i;
    }
    return -1;
}

constexpr int kIconSide = 32;

QImage iconOf(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (path.isEmpty())
        return Platform::WorkspaceIcons::genericIconImage(
            Platform::WorkspaceIcons::GenericIcon::Application, kIconSide);
    return Platform::WorkspaceIcons::iconImageForFile(path, kIconSide);
}

} // namespace

SessionLoginItems& SessionLoginItems::sharedInstance()
{
    static SessionLoginItems instance;
    return instance;
}

void SessionLoginItems::updateLoginItemRecords(bool withIcons)
{
    m_items.clear();
    for (const auto& entry : Platform::SessionLoginItemList::items()) {
        QImage icon;
        if (withIcons)
            icon = iconOf(entry.url);
        m_items.push_back(SessionLoginItemRecord::initWithURL(entry.url, entry.displayName, icon));
    }
}

void SessionLoginItems::enumerateItems(const std::function<void(const std::shared_ptr<SessionLoginItemRecord>&)>& block)
{
    std::lock_guard lock(m_lock);
    updateLoginItemRecords(true);
    // By index, re-reading the count: the block may refresh the list.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto record = m_items[i];
        block(record);
    }
}

bool SessionLoginItems::hasRecord(const std::shared_ptr<SessionLoginItemRecord>& record)
{
    if (!record)
        return false;
    std::lock_guard lock(m_lock);
    updateLoginItemRecords();
    for (const auto& item : m_items) {
        if (item->isEqualToRecord(record))
            return true;
    }
    return false;
}

bool SessionLoginItems::isKnownWithoutRecord(const std::shared_ptr<SessionLoginItemRecord>& record)
{
    std::lock_guard lock(m_lock);
    const auto entries = Platform::SessionLoginItemList::storedItems();
    return entries && indexOfRecord(*entries, record) < 0;
}

bool SessionLoginItems::removeRecord(const std::shared_ptr<SessionLoginItemRecord>& record, int* errorNumber)
{
    std::lock_guard lock(m_lock);
    int status = 0;
    // Every equal entry: the list may hold one twice, and the item stands
    // for both. Each removal reads the list afresh, and there are no more
    // removals than entries at first, so that a list that never loses the
    // entry cannot hold the removal.
    std::optional<qsizetype> entriesAtFirst;
    for (qsizetype removed = 0; status == 0; ++removed) {
        const auto entries = Platform::SessionLoginItemList::storedItems();
        if (!entries) {
            // A list that cannot be read may still hold the entry.
            status = EIO;
            break;
        }
        if (!entriesAtFirst)
            entriesAtFirst = entries->size();
        const int index = indexOfRecord(*entries, record);
        if (index < 0)
            break;
        status = removed < *entriesAtFirst ? Platform::SessionLoginItemList::removeItemAtIndex(index) : EIO;
    }
    if (errorNumber && status != 0)
        *errorNumber = status;
    if (status == 0)
        updateLoginItemRecords();
    return status == 0;
}

std::vector<std::shared_ptr<SessionLoginItemRecord>> SessionLoginItems::items() const
{
    std::lock_guard lock(m_lock);
    return m_items;
}
