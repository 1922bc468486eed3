/*
 * Keeps what is known of one file's whereabouts, so that repeated questions share one answer. The
 * first question builds the footprint and later ones reuse it, until lookAgain replaces it or
 * clearCache drops it. Settling goes further: settle fixes the state, keepSettledRecord then
 * stores a record for it, and takeSettledRecord hands that record out. One mutex guards all of
 * this state; the path and the reference are const and are read without it.
 */
#include "Core/VQLogItem.h"

VQLogItem::VQLogItem(const QString& sourcePath)
    : VQLogItem(sourcePath, Platform::FileReference(sourcePath))
{
}

VQLogItem::VQLogItem(const QString& sourcePath, Platform::FileReference reference)
    : m_sourcePath(sourcePath)
    , m_sourceReferenceUrl(std::move(reference))
{
}

void VQLogItem::saveFootPrintIfDoesntHaveIt()
{
    std::lock_guard lock(m_mutex);
    footPrint();
}

void VQLogItem::lookAgain(Platform::FileReference::Resolver& resolver)
{
    std::lock_guard lock(m_mutex);
    m_fileItemStateFootPrint.emplace(m_sourcePath, m_sourceReferenceUrl.resolvedPath(resolver));
}

// The caller must hold m_mutex. The mutex is not recursive, so locking it here again would
// deadlock.
const FileItemStateFootPrint& VQLogItem::footPrint()
{
    if (!m_fileItemStateFootPrint)
        m_fileItemStateFootPrint.emplace(m_sourcePath, m_sourceReferenceUrl);
    return *m_fileItemStateFootPrint;
}

bool VQLogItem::isRemoved()
{
    if (m_sourceReferenceUrl.isNull())
        return false;
    std::lock_guard lock(m_mutex);
    const FileItemStateFootPrint& state = footPrint();
    return state.isRemoved() || state.isMoved();
}

QString VQLogItem::pathInTrash()
{
    if (m_sourceReferenceUrl.isNull())
        return {};
    std::lock_guard lock(m_mutex);
    return footPrint().changedFilePath();
}

bool VQLogItem::settle(Platform::FileReference::Resolver& resolver)
{
    std::lock_guard lock(m_mutex);
    if (m_settled)
        return false;
    if (m_sourceReferenceUrl.isNull()) {
        m_settled = true;
        return true;
    }
    // Only a file our own moves took elsewhere, found there, settles now:
    // asking its old folder (which the removal may still be busy in)
    // whether it is gone would hold up the removal's own moves there.
    const QString moved = m_sourceReferenceUrl.movedPath(resolver);
    if (moved.isNull())
        return false;
    // The footprint is built first and judged afterwards: unless it reads as moved it is dropped,
    // so that the next question builds a fresh one.
    m_fileItemStateFootPrint.emplace(m_sourcePath, moved);
    m_settled = m_fileItemStateFootPrint->isMoved();
    if (!m_settled)
        m_fileItemStateFootPrint.reset();
    return m_settled;
}

void VQLogItem::keepSettledRecord(std::optional<Log::FileRecord> record)
{
    std::lock_guard lock(m_mutex);
    // If clearCache ran since settle, the item is no longer settled and the late record is
    // ignored.
    if (m_settled)
        m_settledRecord = std::move(record);
}

bool VQLogItem::takeSettledRecord(std::optional<Log::FileRecord>* record)
{
    std::lock_guard lock(m_mutex);
    // An unsettled item leaves *record untouched. A second take still answers true, but hands over
    // an empty record.
    if (!m_settled)
        return false;
    *record = std::exchange(m_settledRecord, std::nullopt);
    return true;
}

void VQLogItem::clearCache()
{
    std::lock_guard lock(m_mutex);
    m_fileItemStateFootPrint.reset();
    m_settled = false;
    m_settledRecord.reset();
}
