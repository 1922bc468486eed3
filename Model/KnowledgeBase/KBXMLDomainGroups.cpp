/*
 * Checks for the "domainGroups" tag, then hands each usable child group to the caller's action as
 * a short-lived reader.
 */
#include "Model/KnowledgeBase/KBXMLDomainGroups.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLDomainGroups> KBXMLDomainGroups::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("domainGroups")) {
        return nullptr;
    }
    return std::make_shared<KBXMLDomainGroups>(element);
}

void KBXMLDomainGroups::iterateDomainGroups(
    const std::function<void(const std::shared_ptr<KBXMLDomainGroup>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // A group lacking its domain or name yields null here, so one bad entry does not end the
        // walk.
        if (auto reader = KBXMLDomainGroup::initWithElement(child); reader && action) {
            action(reader);
        }
    });
}
