/*
 * Loads the skip list entries at creation, turns them into expanded paths, and installs these in
 * the shared system skip list. Loading alone changes nothing shared; that takes the apply call.
 */
#include "Model/KnowledgeBase/KBXMLSystemSkipList.h"

#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/KBXMLCommon.h"
#include "Model/KnowledgeBase/SystemSkipList.h"

std::shared_ptr<KBXMLSystemSkipList> KBXMLSystemSkipList::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("skipList")) {
        return nullptr;
    }
    Items items;
    KBXMLCommon::forEachChildElement(element, [&](const QDomElement& child) {
        if (auto item = KBXMLSystemSkipListItem::initWithElement(child)) {
            // Entries are kept even with an unusable path, as filtering waits until expansion.
            items.append(item);
        }
    });
    return std::make_shared<KBXMLSystemSkipList>(element, std::move(items));
}

QStringList KBXMLSystemSkipList::expandedPaths() const
{
    QStringList paths;
    // Each item is dereferenced untested, so a list given to setItems must hold no null pointers.
    for (const auto& item : m_items) {
        // The path is judged as written, before the tilde is expanded.
        if (KBXMLCommon::isAcceptableFilePath(item->path())) {
            paths.append(PathsGenerator::GetInstance().expandTildeInPath(item->path()));
        }
    }
    return paths;
}

void KBXMLSystemSkipList::applyToSystemSkipList(const std::shared_ptr<KBXMLSystemSkipList>& reader)
{
    SystemSkipList::shared().replaceContent(reader ? reader->expandedPaths() : QStringList());
}
