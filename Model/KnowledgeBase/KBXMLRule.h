#pragma once

#include "Model/KnowledgeBase/KBXMLRuleFilter.h"

#include <QDomElement>
#include <QString>

#include <functional>
#include <memory>

// Reader of one search rule ("rule"), which may nest further rules.
class KBXMLRule {
public:
    using SubRuleAction = std::function<void(const std::shared_ptr<KBXMLRule>&)>;
    using FilterAction = std::function<void(const std::shared_ptr<KBXMLRuleFilter>&)>;

    static std::shared_ptr<KBXMLRule> initWithElement(const QDomElement& element);
    explicit KBXMLRule(const QDomElement& element)
        : m_element(element)
    {
    }

    // The folder to walk, as written (a leading "~" is expanded by the rule).
    QString path() const;
    int deep() const;
    int fdeep() const;
    QString fname() const;

    // Children in document order: nested rules to the first action, filters
    // to the second; anything else is skipped. Either action may be empty.
    void iterateSubItemsWithSubRulesAction(const SubRuleAction& subRuleAction, const FilterAction& filterAction) const;

private:
    QDomElement m_element;
};
