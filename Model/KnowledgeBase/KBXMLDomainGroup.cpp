/*
 * Turns a "g" element into a reader of one application group. Domain, name and path are copied out
 * of the attributes at creation, while the member domains are read from the kept element each time
 * they are iterated.
 */
#include "Model/KnowledgeBase/KBXMLDomainGroup.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLDomainGroup> KBXMLDomainGroup::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("g")) {
        return nullptr;
    }
    auto domainId = KBXMLCommon::getDomainIdentifierFromElement(element, QStringLiteral("vId"));
    const QString name = KBXMLCommon::attributeValue(element, QStringLiteral("name"));
    // Only a null name refuses the group; a present but empty one passes.
    if (!domainId || name.isNull()) {
        return nullptr;
    }
    // A missing path does not stop the reader from being made.
    return std::make_shared<KBXMLDomainGroup>(
        element, std::move(domainId), name, KBXMLCommon::attributeValue(element, QStringLiteral("path")));
}

KBXMLDomainGroup::KBXMLDomainGroup(
    const QDomElement& element, std::shared_ptr<DomainIdentifier> domainId, QString name, QString path)
    : m_element(element)
    , m_domainId(std::move(domainId))
    , m_name(std::move(name))
    , m_path(std::move(path))
{
}

void KBXMLDomainGroup::iterateOverSubdomains(
    const std::function<void(const std::shared_ptr<KBXMLSubdomain>&)>& action) const
{
    const QDomElement subdomains = KBXMLCommon::firstChildElementNamed(m_element, QStringLiteral("subdomains"));
    KBXMLCommon::forEachChildElement(subdomains, [&](const QDomElement& child) {
        // A child that makes no subdomain reader is passed over and the walk goes on.
        if (auto member = KBXMLSubdomain::initWithElement(child); member && action) {
            action(member);
        }
    });
}
