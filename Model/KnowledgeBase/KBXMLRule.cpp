/*
 * Reads one "rule" element and the items nested directly in it. Rules form a tree, but a single
 * call covers one level: to go deeper, the caller iterates again on each rule it is given.
 */
#include "Model/KnowledgeBase/KBXMLRule.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLRule> KBXMLRule::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("rule")) {
        return nullptr;
    }
    return std::make_shared<KBXMLRule>(element);
}

QString KBXMLRule::path() const
{
    return KBXMLCommon::attributeValue(m_element, QStringLiteral("path"));
}

int KBXMLRule::deep() const
{
    // An absent attribute gives -1, which callers must tell apart from a depth of 0.
    return KBXMLCommon::integerAttribute(m_element, QStringLiteral("deep"), -1);
}

int KBXMLRule::fdeep() const
{
    return KBXMLCommon::integerAttribute(m_element, QStringLiteral("fdeep"), -1);
}

QString KBXMLRule::fname() const
{
    return KBXMLCommon::attributeValue(m_element, QStringLiteral("fname"));
}

void KBXMLRule::iterateSubItemsWithSubRulesAction(
    const SubRuleAction& subRuleAction, const FilterAction& filterAction) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // A "rule" and an "f" have different tags, so a child matches at most one branch. The
        // inner tests of the actions stay apart from the matching, so a nested rule is not tried
        // as a filter when its action is empty.
        if (auto rule = initWithElement(child)) {
            if (subRuleAction) {
                subRuleAction(rule);
            }
        } else if (auto filter = KBXMLRuleFilter::initWithElement(child)) {
            if (filterAction) {
                filterAction(filter);
            }
        }
    });
}
