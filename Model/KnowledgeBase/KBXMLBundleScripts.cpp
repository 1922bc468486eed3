/*
 * Reads one "scripts" element into a domain plus its scripts to run before and after removal. The
 * factory resolves everything up front and returns null for an unusable element, so an object made
 * by it has a domain and at least one container.
 */
#include "Model/KnowledgeBase/KBXMLBundleScripts.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLBundleScripts> KBXMLBundleScripts::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("scripts")) {
        return nullptr;
    }
    auto domain = KBXMLCommon::getDomainIdentifierFromElement(element, QStringLiteral("vId"));
    auto pre = KBXMLScriptsContainer::initWithElement(
        KBXMLCommon::firstChildElementNamed(element, QStringLiteral("preremoval")));
    auto post = KBXMLScriptsContainer::initWithElement(
        KBXMLCommon::firstChildElementNamed(element, QStringLiteral("postremoval")));
    // One container is enough: an element with only "postremoval" is kept with a null pre-removal
    // side, so users must check each side.
    if (!domain || (!pre && !post)) {
        return nullptr;
    }
    return std::make_shared<KBXMLBundleScripts>(std::move(domain), std::move(pre), std::move(post));
}

KBXMLBundleScripts::KBXMLBundleScripts(std::shared_ptr<DomainIdentifier> domainIdentifier,
    std::shared_ptr<KBXMLScriptsContainer> preremovalScripts, std::shared_ptr<KBXMLScriptsContainer> postremovalScripts)
    : m_domainIdentifier(std::move(domainIdentifier))
    , m_preremovalScripts(std::move(preremovalScripts))
    , m_postremovalScripts(std::move(postremovalScripts))
{
}
