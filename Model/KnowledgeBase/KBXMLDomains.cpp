/*
 * Checks for the "domains" tag and passes the caller one reader per known domain, built during the
 * walk and not kept here.
 */
#include "Model/KnowledgeBase/KBXMLDomains.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLDomains> KBXMLDomains::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("domains")) {
        return nullptr;
    }
    return std::make_shared<KBXMLDomains>(element);
}

void KBXMLDomains::iterateDomains(const std::function<void(const std::shared_ptr<KBXMLDomain>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // An empty action is tolerated: the children are walked but nothing is called.
        if (auto reader = KBXMLDomain::initWithElement(child); reader && action) {
            action(reader);
        }
    });
}
