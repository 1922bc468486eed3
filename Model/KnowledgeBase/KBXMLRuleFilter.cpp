/*
 * Reads the conditions and results held in the attributes of a rule's "f" element. Numbers fall
 * back to -1 and unknown file types to 0, so a caller can tell a missing setting from a given one.
 * The same tag is used for known files and skip list entries, so the parent element decides which
 * reader fits.
 */
#include "Model/KnowledgeBase/KBXMLRuleFilter.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

std::shared_ptr<KBXMLRuleFilter> KBXMLRuleFilter::initWithElement(const QDomElement& element)
{
    if (element.isNull() || element.tagName() != QLatin1String("f")) {
        return nullptr;
    }
    return std::make_shared<KBXMLRuleFilter>(element);
}

int KBXMLRuleFilter::deep() const
{
    return KBXMLCommon::integerAttribute(m_element, QStringLiteral("deep"), -1);
}

unsigned KBXMLRuleFilter::fileType() const
{
    // Words are matched exactly, case included: "folder" gives 2, while "Folder" falls through to
    // 0, as does a missing attribute.
    const QString type = KBXMLCommon::attributeValue(m_element, QStringLiteral("type"));
    if (type == QLatin1String("file")) {
        return 1;
    }
    if (type == QLatin1String("folder")) {
        return 2;
    }
    if (type == QLatin1String("package")) {
        return 3;
    }
    return 0;
}

QString KBXMLRuleFilter::name() const
{
    return KBXMLCommon::attributeValue(m_element, QStringLiteral("name"));
}

QString KBXMLRuleFilter::namePrefix() const
{
    return KBXMLCommon::attributeValue(m_element, QStringLiteral("namePrefix"));
}

QString KBXMLRuleFilter::nameSuffix() const
{
    return KBXMLCommon::attributeValue(m_element, QStringLiteral("nameSuffix"));
}

std::optional<bool> KBXMLRuleFilter::separate() const
{
    // The result has three possible states as a type, so test that a value is present before using
    // it; the same goes for the two methods that follow.
    return KBXMLCommon::yesWordAttribute(m_element, QStringLiteral("separate"));
}

std::optional<bool> KBXMLRuleFilter::goDeeper() const
{
    return KBXMLCommon::yesWordAttribute(m_element, QStringLiteral("goDeeper"));
}

std::optional<bool> KBXMLRuleFilter::isSystem() const
{
    return KBXMLCommon::yesWordAttribute(m_element, QStringLiteral("isSystem"));
}

std::shared_ptr<DomainIdentifier> KBXMLRuleFilter::domainIdentifier() const
{
    // Two attribute names are passed, "domain" and "domainId", unlike the "v" and "vId" pair of
    // the domain elements.
    return KBXMLCommon::getDomainIdentifierFromElement(m_element, QStringLiteral("domain"), QStringLiteral("domainId"));
}

int KBXMLRuleFilter::group() const
{
    // Uses the same word conversion as the file groups, so both give equal values for equal words.
    return KBXMLCommon::convertToAppDependencyGroupFromGroupValue(
        KBXMLCommon::attributeValue(m_element, QStringLiteral("group")));
}
