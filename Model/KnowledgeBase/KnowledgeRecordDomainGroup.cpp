/*
 * Copies a parsed domain group into a model object, keeping the identifiers of its members rather
 * than the members themselves.
 */
#include "Model/KnowledgeBase/KnowledgeRecordDomainGroup.h"

#include "Model/KnowledgeBase/KBXMLDomainGroup.h"
#include "Model/KnowledgeBase/KBXMLSubdomain.h"

std::shared_ptr<KnowledgeRecordDomainGroup> KnowledgeRecordDomainGroup::initWithKBXMLDomainGroup(
    const KBXMLDomainGroup& reader)
{
    auto group = std::make_shared<KnowledgeRecordDomainGroup>();
    group->m_domainIdentifier = reader.domainId();
    group->m_name = reader.name();
    group->m_path = reader.path();
    reader.iterateOverSubdomains([&group](const std::shared_ptr<KBXMLSubdomain>& member) {
        // Members without an identifier are dropped, so no null enters the list here.
        if (member && member->domainId())
            group->m_subdomains.append(member->domainId());
    });
    return group;
}
