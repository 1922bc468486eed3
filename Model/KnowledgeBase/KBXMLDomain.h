#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/KBXMLFileGroup.h"

#include <QDomElement>

#include <functional>
#include <memory>
#include <optional>

// Reader of one known domain ("d" inside "domains").
class KBXMLDomain {
public:
    static std::shared_ptr<KBXMLDomain> initWithElement(const QDomElement& element);
    explicit KBXMLDomain(const QDomElement& element)
        : m_element(element)
    {
    }

    std::shared_ptr<DomainIdentifier> domain() const;
    std::shared_ptr<DomainIdentifier> parentDomain() const;
    // "y"/"yes" true, "n"/"no" false, anything else none.
    std::optional<bool> isSystem() const;
    std::optional<bool> isSeparateApp() const;
    // "y"/"yes" true; there is no false value.
    std::optional<bool> isCommonDomain() const;
    void iterateGroups(const std::function<void(const std::shared_ptr<KBXMLFileGroup>&)>& action) const;

private:
    std::optional<bool> triStateAttribute(const QString& name) const;

    QDomElement m_element;
};
