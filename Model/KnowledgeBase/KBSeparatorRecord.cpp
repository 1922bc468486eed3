/*
 * Wraps a domain and a word in a shared record; neither is checked, and a null domain is stored as
 * such.
 */
#include "Model/KnowledgeBase/KBSeparatorRecord.h"

std::shared_ptr<KBSeparatorRecord> KBSeparatorRecord::initWithDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domainIdentifier, const QString& separatorData)
{
    return std::make_shared<KBSeparatorRecord>(domainIdentifier, separatorData);
}
