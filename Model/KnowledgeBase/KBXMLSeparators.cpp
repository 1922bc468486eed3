/*
 * Checks for the "separators" tag and hands out one reader per "d" child, the first step down to
 * typed lists and then words.
 */
#include "Model/KnowledgeBase/KBXMLSeparators.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLSeparators> KBXMLSeparators::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("separators")) {
        return nullptr;
    }
    return std::make_shared<KBXMLSeparators>(element);
}

void KBXMLSeparators::iterateDomainSeparators(
    const std::function<void(const std::shared_ptr<KBXMLDomainSeparator>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // A "d" without a usable domain still reaches the action, so its identifier must be tested
        // for null.
        if (auto reader = KBXMLDomainSeparator::initWithElement(child); reader && action) {
            action(reader);
        }
    });
}
