/*
 * Declares the entry point to the search rules: make it from the section's element, then iterate.
 */
#pragma once

#include "Model/KnowledgeBase/KBXMLRule.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the "rules" section.
class KBXMLRules {
public:
    // Null for a null element or another tag.
    static std::shared_ptr<KBXMLRules> initWithElement(const QDomElement& element);
    explicit KBXMLRules(const QDomElement& element)
        : m_element(element)
    {
    }

    void iterateRules(const std::function<void(const std::shared_ptr<KBXMLRule>&)>& action) const;

private:
    // A handle sharing the document's node, not a deep copy.
    QDomElement m_element;
};
