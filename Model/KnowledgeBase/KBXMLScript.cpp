/*
 * Copies a "script" element's text, version pattern and privilege flag into a value that no longer
 * needs the element.
 */
#include "Model/KnowledgeBase/KBXMLScript.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLScript> KBXMLScript::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("script")) {
        return nullptr;
    }
    QString content = KBXMLCommon::elementText(element);
    // Replaced text is not scanned again, so "&amp;amp;" becomes "&amp;" and not "&".
    content.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Any word but "true", or no attribute, gives false.
    return std::make_shared<KBXMLScript>(content, KBXMLCommon::attributeValue(element, QStringLiteral("version")),
        KBXMLCommon::attributeValue(element, QStringLiteral("useAdminPrivileges")) == QLatin1String("true"));
}

KBXMLScript::KBXMLScript(QString scriptContent, QString versionRegexp, bool usesAdminPrivileges)
    : m_scriptContent(std::move(scriptContent))
    , m_versionRegexp(std::move(versionRegexp))
    , m_usesAdminPrivileges(usesAdminPrivileges)
{
}
