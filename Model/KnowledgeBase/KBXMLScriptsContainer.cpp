/*
 * Accepts a "preremoval" or "postremoval" element, remembers which one it was, and builds script
 * readers as the caller iterates.
 */
#include "Model/KnowledgeBase/KBXMLScriptsContainer.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLScriptsContainer> KBXMLScriptsContainer::initWithElement(const QDomElement& element)
{
    if (element.isNull()) {
        return nullptr;
    }
    // The flag doubles as the first half of the tag check: when it is false, only "postremoval"
    // may pass, so false reliably means after removal.
    const bool pre = element.tagName() == QLatin1String("preremoval");
    if (!pre && element.tagName() != QLatin1String("postremoval")) {
        return nullptr;
    }
    return std::make_shared<KBXMLScriptsContainer>(element, pre);
}

void KBXMLScriptsContainer::iterateScripts(const std::function<void(const std::shared_ptr<KBXMLScript>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        if (auto script = KBXMLScript::initWithElement(child); script && action) {
            action(script);
        }
    });
}
