/*
 * Wraps the "customScripts" element and turns its children into per-domain script readers while
 * iterating. Nothing is cached, so callers that need a reader later must keep the pointer they are
 * given.
 */
#include "Model/KnowledgeBase/KBXMLCustomScripts.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLCustomScripts> KBXMLCustomScripts::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("customScripts")) {
        return nullptr;
    }
    return std::make_shared<KBXMLCustomScripts>(element);
}

void KBXMLCustomScripts::iterateBundleScripts(
    const std::function<void(const std::shared_ptr<KBXMLBundleScripts>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // A child without a domain or without any script container gives null here and is passed
        // over.
        if (auto reader = KBXMLBundleScripts::initWithElement(child); reader && action) {
            action(reader);
        }
    });
}
