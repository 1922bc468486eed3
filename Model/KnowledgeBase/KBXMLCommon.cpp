/*
 * Turns raw DOM attributes, texts and children into the values the element readers need. The
 * helpers are stateless and build on attributeValue, whose split between null (absent) and empty
 * (present, no value) decides whether the callers fall back or convert. The domain lookup tries a
 * bundle identifier first and a unique identifier second.
 */
#include "Model/KnowledgeBase/KBXMLCommon.h"

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include <QDomNode>
#include <QHash>

#include <climits>

int KBXMLCommon::convertToAppDependencyGroupFromGroupValue(const QString& value)
{
    // Built once, on the first call. The numbers are the group values handed to callers, so a new
    // word must not shift the existing ones.
    static const QHash<QString, int> groups = {
        { QStringLiteral("binaries"), 0 },
        { QStringLiteral("preference-panes"), 1 },
        { QStringLiteral("kernel-extensions"), 2 },
        { QStringLiteral("application-support"), 3 },
        { QStringLiteral("plugins"), 4 },
        { QStringLiteral("shared"), 5 },
        { QStringLiteral("library"), 6 },
        { QStringLiteral("growl"), 7 },
        { QStringLiteral("caches"), 8 },
        { QStringLiteral("containers"), 9 },
        { QStringLiteral("preferences"), 10 },
        { QStringLiteral("logs"), 11 },
        { QStringLiteral("cookies"), 12 },
        { QStringLiteral("crash-reports"), 13 },
        { QStringLiteral("login-items"), 14 },
        { QStringLiteral("dock-icon"), 15 },
        { QStringLiteral("desktop-alias"), 16 },
        { QStringLiteral("broken-alias"), 17 },
    };
    if (value.isNull()) {
        return -1;
    }
    return groups.value(value, -1);
}

std::shared_ptr<DomainIdentifier> KBXMLCommon::getDomainIdentifierFromElement(
    const QDomElement& element, const QString& domainAttributeName, const QString& domainIdentifierAttributeName)
{
    if (element.isNull()) {
        return nullptr;
    }
    // An empty attribute name switches this step off; the two-argument overload relies on that.
    if (!domainAttributeName.isEmpty() && element.hasAttribute(domainAttributeName)) {
        // A bundle identifier that cannot be used does not end the search: control falls through
        // to the unique identifier below.
        if (auto bundle = DomainBundleIdentifier::initWithBundleId(attributeValue(element, domainAttributeName))) {
            return bundle;
        }
    }
    if (element.hasAttribute(domainIdentifierAttributeName)) {
        return DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(
            attributeValue(element, domainIdentifierAttributeName));
    }
    return nullptr;
}

std::shared_ptr<DomainIdentifier> KBXMLCommon::getDomainIdentifierFromElement(
    const QDomElement& element, const QString& domainIdentifierAttributeName)
{
    return getDomainIdentifierFromElement(element, QString(), domainIdentifierAttributeName);
}

QString KBXMLCommon::attributeValue(const QDomElement& element, const QString& name)
{
    if (element.isNull() || !element.hasAttribute(name)) {
        return QString();
    }
    QString value = element.attribute(name);
    // Keeps the promise that null means absent, even if the DOM hands back a null string for an
    // attribute that has no value.
    if (value.isNull()) {
        value = QStringLiteral("");
    }
    return value;
}

// Traced for " -12px": the space is skipped, the minus noted, the digits make 12, "p" stops the
// loop and the result is -12.
int KBXMLCommon::integerValue(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace()) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        value = value * 10 + (text.at(at).unicode() - u'0');
        // The cap is 2147483648, one above INT_MAX, so that its negation is exactly INT_MIN.
        // Capping after each digit also keeps the next step at 21474836489 or less, far inside
        // long long, however many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1; // saturate; further digits change nothing
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int KBXMLCommon::integerAttribute(const QDomElement& element, const QString& name, int fallback)
{
    const QString value = attributeValue(element, name);
    // Only an absent attribute gives the fallback; one that is present but empty goes through
    // integerValue and gives 0.
    return value.isNull() ? fallback : integerValue(value);
}

std::optional<bool> KBXMLCommon::yesWordAttribute(const QDomElement& element, const QString& name)
{
    const QString value = attributeValue(element, name);
    if (value.isNull()) {
        return std::nullopt;
    }
    return value == QLatin1String("yes");
}

QString KBXMLCommon::elementText(const QDomElement& element)
{
    QString text = QStringLiteral("");
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // KBXMLDocument wraps element text in CDATA and may split one text into several sections,
        // so both node kinds are needed and the pieces are joined without a gap.
        if (node.isText() || node.isCDATASection()) {
            text += node.nodeValue();
        }
    }
    return text;
}

void KBXMLCommon::forEachChildElement(const QDomElement& element, const std::function<void(const QDomElement&)>& action)
{
    // The next sibling is read from the child after the action returns, so an action must not take
    // that child out of the tree. The action must also be callable; it is not tested here.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        action(child);
    }
}

QDomElement KBXMLCommon::firstChildElementNamed(const QDomElement& element, const QString& name)
{
    return element.isNull() ? QDomElement() : element.firstChildElement(name);
}

bool KBXMLCommon::isAcceptableFilePath(const QString& path)
{
    if (!path.startsWith(u'/') && !path.startsWith(QLatin1String("~/"))) {
        return false;
    }
    // Looks for ".." as a whole path component: "/a/../b" and "/a/.." are refused, while "/a/..b"
    // passes. The test works on the text alone and does not consult the disk.
    return !path.contains(QLatin1String("/../")) && !path.endsWith(QLatin1String("/.."));
}
