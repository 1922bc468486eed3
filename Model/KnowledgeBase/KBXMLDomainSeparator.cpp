/*
 * Reads one "d" element of the separator tables: the domain on request, and the typed word lists
 * below it through a callback. Nothing is cached, so each call goes back to the element.
 */
#include "Model/KnowledgeBase/KBXMLDomainSeparator.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLDomainSeparator> KBXMLDomainSeparator::initWithElement(const QDomElement& element)
{
    // Only the tag is tested; the domain may still turn out null when asked for.
    if (element.isNull() || element.tagName() != QLatin1String("d")) {
        return nullptr;
    }
    return std::make_shared<KBXMLDomainSeparator>(element);
}

std::shared_ptr<DomainIdentifier> KBXMLDomainSeparator::domainIdentifier() const
{
    return KBXMLCommon::getDomainIdentifierFromElement(m_element, QStringLiteral("v"), QStringLiteral("vId"));
}

void KBXMLDomainSeparator::iterateTypedSeparators(
    const std::function<void(const std::shared_ptr<KBXMLTypedSeparator>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // Children other than "s" make no reader and are skipped.
        if (auto typed = KBXMLTypedSeparator::initWithElement(child); typed && action) {
            action(typed);
        }
    });
}
