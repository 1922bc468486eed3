#pragma once

#include "Model/KnowledgeBase/KBXMLDomain.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the "domains" section: the known domains and their files.
class KBXMLDomains {
public:
    static std::shared_ptr<KBXMLDomains> initWithElement(const QDomElement& element);
    explicit KBXMLDomains(const QDomElement& element)
        : m_element(element)
    {
    }

    // Every child that makes a reader, in document order.
    void iterateDomains(const std::function<void(const std::shared_ptr<KBXMLDomain>&)>& action) const;

private:
    QDomElement m_element;
};
