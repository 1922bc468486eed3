#pragma once

#include "Model/KnowledgeBase/KBXMLScript.h"

#include <QDomElement>

#include <functional>
#include <memory>

// Reader of the scripts run before ("preremoval") or after ("postremoval")
// a domain's files are removed.
class KBXMLScriptsContainer {
public:
    static std::shared_ptr<KBXMLScriptsContainer> initWithElement(const QDomElement& element);
    KBXMLScriptsContainer(const QDomElement& element, bool isPreremove)
        : m_element(element)
        , m_isPreremove(isPreremove)
    {
    }

    bool isPreremove() const { return m_isPreremove; }
    void iterateScripts(const std::function<void(const std::shared_ptr<KBXMLScript>&)>& action) const;

private:
    QDomElement m_element;
    bool m_isPreremove = false;
};
