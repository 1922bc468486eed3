#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QDomElement>
#include <QString>

#include <memory>
#include <optional>

// Reader of a search rule's filter ("f" inside "rule"). Attributes are read
// anew on every call.
class KBXMLRuleFilter {
public:
    static std::shared_ptr<KBXMLRuleFilter> initWithElement(const QDomElement& element);
    explicit KBXMLRuleFilter(const QDomElement& element)
        : m_element(element)
    {
    }

    int deep() const;
    // "file" 1, "folder" 2, "package" 3, anything else 0.
    unsigned fileType() const;
    QString name() const;
    QString namePrefix() const;
    QString nameSuffix() const;
    std::optional<bool> separate() const;
    std::optional<bool> goDeeper() const;
    std::optional<bool> isSystem() const;
    std::shared_ptr<DomainIdentifier> domainIdentifier() const;
    // The group word's value, -1 when absent or unknown.
    int group() const;

private:
    QDomElement m_element;
};
