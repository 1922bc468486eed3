/*
 * Checks for the "rules" tag and gives the caller a reader for each top-level rule.
 */
#include "Model/KnowledgeBase/KBXMLRules.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLRules> KBXMLRules::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("rules")) {
        return nullptr;
    }
    return std::make_shared<KBXMLRules>(element);
}

void KBXMLRules::iterateRules(const std::function<void(const std::shared_ptr<KBXMLRule>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // Only direct children are visited; rules nested in a rule are reached through that rule's
        // own iteration.
        if (auto rule = KBXMLRule::initWithElement(child); rule && action) {
            action(rule);
        }
    });
}
