/*
 * Reads one "d" element: its domain, its parent domain, some yes/no flags and its file groups. The
 * object keeps only the element and works out each answer anew on every call, so callers should
 * hold on to results they use often. Flags are optional values, in which none means the element
 * does not say.
 */
#include "Model/KnowledgeBase/KBXMLDomain.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLDomain> KBXMLDomain::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("d")) {
        return nullptr;
    }
    return std::make_shared<KBXMLDomain>(element);
}

std::shared_ptr<DomainIdentifier> KBXMLDomain::domain() const
{
    // "v" is tried as a bundle identifier, and "vId" is used when "v" is absent or unusable.
    return KBXMLCommon::getDomainIdentifierFromElement(m_element, QStringLiteral("v"), QStringLiteral("vId"));
}

std::shared_ptr<DomainIdentifier> KBXMLDomain::parentDomain() const
{
    return KBXMLCommon::getDomainIdentifierFromElement(
        m_element, QStringLiteral("parentDomain"), QStringLiteral("parentDomainId"));
}

// Unlike yesWordAttribute, an unknown word counts as not stated: "no" gives false, but "maybe" or
// "Y" gives none.
std::optional<bool> KBXMLDomain::triStateAttribute(const QString& name) const
{
    const QString value = KBXMLCommon::attributeValue(m_element, name);
    if (value == QLatin1String("y") || value == QLatin1String("yes")) {
        return true;
    }
    if (value == QLatin1String("n") || value == QLatin1String("no")) {
        return false;
    }
    return std::nullopt;
}

std::optional<bool> KBXMLDomain::isSystem() const
{
    return triStateAttribute(QStringLiteral("system"));
}

std::optional<bool> KBXMLDomain::isSeparateApp() const
{
    return triStateAttribute(QStringLiteral("separateApp"));
}

std::optional<bool> KBXMLDomain::isCommonDomain() const
{
    // Comparing the optional with true also fails for none. This flag is never false: "n" and a
    // missing attribute both give none.
    if (triStateAttribute(QStringLiteral("domain")) == true) {
        return true;
    }
    return std::nullopt;
}

void KBXMLDomain::iterateGroups(const std::function<void(const std::shared_ptr<KBXMLFileGroup>&)>& action) const
{
    KBXMLCommon::forEachChildElement(m_element, [&](const QDomElement& child) {
        // Children that make no file group are skipped, so other elements may stand between the
        // groups.
        if (auto group = KBXMLFileGroup::initWithElement(child); group && action) {
            action(group);
        }
    });
}
