/*
 * Reads a "g" element's group word and its files; the system test and the dependency value are
 * both derived from that word on each call.
 */
#include "Model/KnowledgeBase/KBXMLFileGroup.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLFileGroup> KBXMLFileGroup::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("g")) {
        return nullptr;
    }
    return std::make_shared<KBXMLFileGroup>(element);
}

QString KBXMLFileGroup::groupName() const
{
    const QString value = KBXMLCommon::attributeValue(m_element, QStringLiteral("v"));
    return value.isEmpty() ? QString() : value;
}

bool KBXMLFileGroup::isSystem() const
{
    // The comparison is case-sensitive, so "System" does not count, and a null name gives false.
    return groupName() == QLatin1String("system");
}

int KBXMLFileGroup::dependencyType() const
{
    return KBXMLCommon::convertToAppDependencyGroupFromGroupValue(groupName());
}

void KBXMLFileGroup::iterateFiles(const std::function<void(const std::shared_ptr<KBXMLFile>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // Entries whose path is refused give null, so the action sees only files with an
        // acceptable path.
        if (auto file = KBXMLFile::initWithElement(child); file && action) {
            action(file);
        }
    });
}
