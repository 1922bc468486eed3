/*
 * Makes a reader for an "f" element only when its text is an acceptable path, and returns that
 * text on request.
 */
#include "Model/KnowledgeBase/KBXMLFile.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLFile> KBXMLFile::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("f")) {
        return nullptr;
    }
    if (!KBXMLCommon::isAcceptableFilePath(KBXMLCommon::elementText(element))) {
        return nullptr;
    }
    return std::make_shared<KBXMLFile>(element);
}

QString KBXMLFile::path() const
{
    const QString text = KBXMLCommon::elementText(m_element);
    // Empty text comes back as a null string.
    return text.isEmpty() ? QString() : text;
}
