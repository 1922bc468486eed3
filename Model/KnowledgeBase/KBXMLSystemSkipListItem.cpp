/*
 * Copies the text of an "f" element into a skip list entry, leaving the path unjudged.
 */
#include "Model/KnowledgeBase/KBXMLSystemSkipListItem.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLSystemSkipListItem> KBXMLSystemSkipListItem::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("f")) {
        return nullptr;
    }
    return std::make_shared<KBXMLSystemSkipListItem>(KBXMLCommon::elementText(element));
}
