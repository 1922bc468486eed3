/*
 * Holds the data of one login item and decides when two such records mean the same entry.
 */
#include "Model/Extensions/SessionLoginItemRecord.h"

std::shared_ptr<SessionLoginItemRecord> SessionLoginItemRecord::initWithURL(QUrl url, QString displayName, QImage icon)
{
    return std::make_shared<SessionLoginItemRecord>(std::move(url), std::move(displayName), std::move(icon));
}

SessionLoginItemRecord::SessionLoginItemRecord(QUrl url, QString displayName, QImage icon)
    : m_url(std::move(url))
    , m_displayName(std::move(displayName))
    , m_icon(std::move(icon))
{
}

bool SessionLoginItemRecord::isEqualToRecord(const std::shared_ptr<SessionLoginItemRecord>& other) const
{
    // A missing record equals nothing.
    if (!other)
        return false;
    const bool sameURL = (m_url.isEmpty() && other->m_url.isEmpty()) || m_url == other->m_url;
    // Qt's == treats a null and an empty string as equal, so the null checks are needed to tell a
    // record without a name from one whose name is "". Two null names match, null and "" do not,
    // and two equal non-null names do.
    const bool sameName = (m_displayName.isNull() && other->m_displayName.isNull())
        || (!m_displayName.isNull() && !other->m_displayName.isNull() && m_displayName == other->m_displayName);
    return sameURL && sameName;
}
