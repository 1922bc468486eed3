#pragma once

#include "Model/KnowledgeBase/KBXMLSeparatorWord.h"

#include <QDomElement>
#include <QString>

#include <functional>
#include <memory>

// Reader of the words of one name form ("s" inside a separator "d").
class KBXMLTypedSeparator {
public:
    static std::shared_ptr<KBXMLTypedSeparator> initWithElement(const QDomElement& element);
    explicit KBXMLTypedSeparator(const QDomElement& element)
        : m_element(element)
    {
    }

    // The "type" attribute as written; null when absent.
    QString separatorType() const;
    void iterateSeparatorWords(const std::function<void(const std::shared_ptr<KBXMLSeparatorWord>&)>& action) const;

private:
    QDomElement m_element;
};
