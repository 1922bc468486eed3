#pragma once

#include "Model/KnowledgeBase/KBXMLCustomDomainDefinition.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the "CustomDomains" section: identities for bundles without a bundle identifier.
class KBXMLCustomDomains {
public:
    static std::shared_ptr<KBXMLCustomDomains> initWithElement(const QDomElement& element);
    explicit KBXMLCustomDomains(const QDomElement& element)
        : m_element(element)
    {
    }

    // Every child that makes a reader, in document order.
    void iterateOverCustomDomains(
        const std::function<void(const std::shared_ptr<KBXMLCustomDomainDefinition>&)>& action) const;

private:
    QDomElement m_element;
};
