/*
 * Reads an "s" element: its type word, and the separator words below it through a callback.
 */
#include "Model/KnowledgeBase/KBXMLTypedSeparator.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLTypedSeparator> KBXMLTypedSeparator::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("s")) {
        return nullptr;
    }
    return std::make_shared<KBXMLTypedSeparator>(element);
}

QString KBXMLTypedSeparator::separatorType() const
{
    // The type is not checked against known words, so the caller has to handle unknown ones.
    return KBXMLCommon::attributeValue(m_element, QStringLiteral("type"));
}

void KBXMLTypedSeparator::iterateSeparatorWords(
    const std::function<void(const std::shared_ptr<KBXMLSeparatorWord>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // Tests the reader and not its text, so a "v" with an empty word is still delivered.
        if (auto word = KBXMLSeparatorWord::initWithElement(child); word && action) {
            action(word);
        }
    });
}
