#pragma once

#include "Model/KnowledgeBase/KBXMLSystemSkipListItem.h"

#include <QDomElement>
#include <QList>
#include <QStringList>

#include <memory>

// Reader of the "skipList" section: the paths the file model treats as
// absent.
class KBXMLSystemSkipList {
public:
    using Items = QList<std::shared_ptr<KBXMLSystemSkipListItem>>;

    static std::shared_ptr<KBXMLSystemSkipList> initWithElement(const QDomElement& element);
    KBXMLSystemSkipList(const QDomElement& element, Items items)
        : m_xmlElement(element)
        , m_items(std::move(items))
    {
    }

    const QDomElement& xmlElement() const { return m_xmlElement; }
    const Items& items() const { return m_items; }
    void setItems(const Items& items) { m_items = items; }

    // The entries in order with "~/" expanded; empty, relative and climbing
    // ("..") paths are left out, as they could never name the file meant.
    QStringList expandedPaths() const;

    // Replaces the shared system skip list with the reader's paths; with no
    // reader the list becomes empty.
    static void applyToSystemSkipList(const std::shared_ptr<KBXMLSystemSkipList>& reader);

private:
    QDomElement m_xmlElement;
    Items m_items;
};
