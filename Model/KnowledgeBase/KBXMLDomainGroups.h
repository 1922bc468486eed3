#pragma once

#include "Model/KnowledgeBase/KBXMLDomainGroup.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the "domainGroups" section: domains shown as one application group.
class KBXMLDomainGroups {
public:
    static std::shared_ptr<KBXMLDomainGroups> initWithElement(const QDomElement& element);
    explicit KBXMLDomainGroups(const QDomElement& element)
        : m_element(element)
    {
    }

    // Every child that makes a reader, in document order.
    void iterateDomainGroups(const std::function<void(const std::shared_ptr<KBXMLDomainGroup>&)>& action) const;

private:
    QDomElement m_element;
};
