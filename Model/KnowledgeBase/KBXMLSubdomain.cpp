/*
 * Resolves a "d" element's domain at once and keeps only that, not the element.
 */
#include "Model/KnowledgeBase/KBXMLSubdomain.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLSubdomain> KBXMLSubdomain::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("d")) {
        return nullptr;
    }
    auto domainId = KBXMLCommon::getDomainIdentifierFromElement(element, QStringLiteral("v"), QStringLiteral("vId"));
    // Refusing here means a reader made from an element holds a non-null domain.
    if (!domainId) {
        return nullptr;
    }
    return std::make_shared<KBXMLSubdomain>(std::move(domainId));
}
