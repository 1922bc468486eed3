#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/KBXMLTypedSeparator.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the words of one domain ("d" inside "separators"). A "d"
// without a usable domain is kept: its words are excluded from matching.
class KBXMLDomainSeparator {
public:
    static std::shared_ptr<KBXMLDomainSeparator> initWithElement(const QDomElement& element);
    explicit KBXMLDomainSeparator(const QDomElement& element)
        : m_element(element)
    {
    }

    std::shared_ptr<DomainIdentifier> domainIdentifier() const;
    void iterateTypedSeparators(const std::function<void(const std::shared_ptr<KBXMLTypedSeparator>&)>& action) const;

private:
    QDomElement m_element;
};
