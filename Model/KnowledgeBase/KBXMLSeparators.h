#pragma once

#include "Model/KnowledgeBase/KBXMLDomainSeparator.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the "separators" section: the word tables of the name matching.
class KBXMLSeparators {
public:
    static std::shared_ptr<KBXMLSeparators> initWithElement(const QDomElement& element);
    explicit KBXMLSeparators(const QDomElement& element)
        : m_element(element)
    {
    }

    // Every child that makes a reader, in document order.
    void iterateDomainSeparators(const std::function<void(const std::shared_ptr<KBXMLDomainSeparator>&)>& action) const;

private:
    QDomElement m_element;
};
