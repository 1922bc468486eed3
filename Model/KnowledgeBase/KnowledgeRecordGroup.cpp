/*
 * Creates the entry of one domain and turns optional yes/no marks into the three-way values from
 * which its system question is answered. An absent mark stays distinct from a stated no, because
 * only the absent one defers to the parent.
 */
#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"

std::shared_ptr<KnowledgeRecordGroup> KnowledgeRecordGroup::GroupWithDomainIdentifier(
    std::shared_ptr<DomainIdentifier> domainIdentifier)
{
    return initWithDomainIdentifier(std::move(domainIdentifier), std::nullopt, std::nullopt, std::nullopt, nullptr);
}

std::shared_ptr<KnowledgeRecordGroup> KnowledgeRecordGroup::initWithDomainIdentifier(
    std::shared_ptr<DomainIdentifier> domainIdentifier, std::optional<bool> isSystem,
    std::optional<bool> isSeparateApp, std::optional<bool> isCommonDomain,
    std::shared_ptr<DomainIdentifier> parentDomainIdentifier)
{
    auto group = std::make_shared<KnowledgeRecordGroup>();
    group->m_domainIdentifier = std::move(domainIdentifier);
    group->m_systemType = threeWay(isSystem);
    group->m_isSeparateApp = threeWay(isSeparateApp);
    // Unlike the two marks above, an absent one becomes a plain false here.
    group->m_isCommonDomain = isCommonDomain.value_or(false);
    group->m_parentDomainIdentifier = std::move(parentDomainIdentifier);
    return group;
}

unsigned KnowledgeRecordGroup::threeWay(const std::optional<bool>& flag)
{
    if (!flag)
        return kNotStated;
    return *flag ? kYes : kNo;
}

bool KnowledgeRecordGroup::isSystemBundleIfParentBundleSystem(bool parentIsSystem) const
{
    // With parentIsSystem true, kNotStated gives true while kNo still gives false.
    switch (m_systemType) {
    case kYes:
        return true;
    case kNo:
        return false;
    default:
        return parentIsSystem;
    }
}
