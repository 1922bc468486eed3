#pragma once

#include "Model/KnowledgeBase/KBXMLBundleScripts.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the "customScripts" section: removal scripts per domain.
class KBXMLCustomScripts {
public:
    static std::shared_ptr<KBXMLCustomScripts> initWithElement(const QDomElement& element);
    explicit KBXMLCustomScripts(const QDomElement& element)
        : m_element(element)
    {
    }

    // Every child that makes a reader, in document order.
    void iterateBundleScripts(const std::function<void(const std::shared_ptr<KBXMLBundleScripts>&)>& action) const;

private:
    QDomElement m_element;
};
