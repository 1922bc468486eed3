#pragma once

#include <QDomElement>
#include <QString>

#include <memory>

// Reader of one separator word ("v" inside "s"); the word may be empty.
class KBXMLSeparatorWord {
public:
    static std::shared_ptr<KBXMLSeparatorWord> initWithElement(const QDomElement& element);
    explicit KBXMLSeparatorWord(const QDomElement& element)
        : m_element(element)
    {
    }

    QString word() const;

private:
    QDomElement m_element;
};
