/*
 * Wraps the "CustomDomains" element and makes definition readers from its children on demand. The
 * wrapper keeps only the element, so each iteration walks the children again and creates new
 * readers.
 */
#include "Model/KnowledgeBase/KBXMLCustomDomains.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLCustomDomains> KBXMLCustomDomains::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("CustomDomains")) {
        return nullptr;
    }
    return std::make_shared<KBXMLCustomDomains>(element);
}

void KBXMLCustomDomains::iterateOverCustomDomains(
    const std::function<void(const std::shared_ptr<KBXMLCustomDomainDefinition>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // Children that make no reader are skipped without stopping the walk, and an empty action
        // is tolerated.
        if (auto reader = KBXMLCustomDomainDefinition::initWithElement(child); reader && action) {
            action(reader);
        }
    });
}
