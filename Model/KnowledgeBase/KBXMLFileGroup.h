#pragma once

#include "Model/KnowledgeBase/KBXMLFile.h"

#include <QDomElement>
#include <QString>

#include <functional>
#include <memory>

// Reader of the files of one group of a domain ("g" inside "d").
class KBXMLFileGroup {
public:
    static std::shared_ptr<KBXMLFileGroup> initWithElement(const QDomElement& element);
    explicit KBXMLFileGroup(const QDomElement& element)
        : m_element(element)
    {
    }

    // The "v" attribute; null when absent or empty.
    QString groupName() const;
    // The group word is exactly "system".
    bool isSystem() const;
    // The group word's value; -1 for "system" and for unknown words.
    int dependencyType() const;
    void iterateFiles(const std::function<void(const std::shared_ptr<KBXMLFile>&)>& action) const;

private:
    QDomElement m_element;
};
