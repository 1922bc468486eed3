/*
 * Wraps a "v" element and returns its text as the separator word, reading it anew on each call.
 */
#include "Model/KnowledgeBase/KBXMLSeparatorWord.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLSeparatorWord> KBXMLSeparatorWord::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("v")) {
        return nullptr;
    }
    return std::make_shared<KBXMLSeparatorWord>(element);
}

QString KBXMLSeparatorWord::word() const
{
    // Empty words are passed on, so callers must expect them.
    return KBXMLCommon::elementText(m_element);
}
