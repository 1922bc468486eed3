/*
 * Reads one "CustomDomainDefinition" element into a domain and its rule text. An element with
 * another tag or no resolvable "id" gives null.
 */
#include "Model/KnowledgeBase/KBXMLCustomDomainDefinition.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLCustomDomainDefinition> KBXMLCustomDomainDefinition::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("CustomDomainDefinition")) {
        return nullptr;
    }
    auto domainId = KBXMLCommon::getDomainIdentifierFromElement(element, QStringLiteral("id"));
    if (!domainId) {
        return nullptr;
    }
    // The text is not parsed or checked here, so an element without text still makes a definition,
    // with an empty string.
    return std::make_shared<KBXMLCustomDomainDefinition>(std::move(domainId), KBXMLCommon::elementText(element));
}
