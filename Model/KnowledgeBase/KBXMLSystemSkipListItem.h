#pragma once

#include <QDomElement>
#include <QString>

#include <memory>

// One entry of the "skipList" section ("f").
class KBXMLSystemSkipListItem {
public:
    static std::shared_ptr<KBXMLSystemSkipListItem> initWithElement(const QDomElement& element);
    explicit KBXMLSystemSkipListItem(QString path)
        : m_path(std::move(path))
    {
    }

    // The text unchanged: "~/" not expanded, possibly empty.
    const QString& path() const { return m_path; }

private:
    QString m_path;
};
