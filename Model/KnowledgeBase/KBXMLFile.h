#pragma once

#include <QDomElement>
#include <QString>

#include <memory>

// Reader of one known file ("f" inside a domain's "g"). No reader is made
// for an empty path, nor for one that is relative or climbs with "..":
// such a path would name a file other than the one the entry means.
class KBXMLFile {
public:
    static std::shared_ptr<KBXMLFile> initWithElement(const QDomElement& element);
    explicit KBXMLFile(const QDomElement& element)
        : m_element(element)
    {
    }

    // As written: absolute or beginning with "~/"; surrounding spaces kept.
    QString path() const;

private:
    QDomElement m_element;
};
