#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QDomElement>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Reading rules shared by every knowledge-base element reader: texts and
// attribute values as written, integers read like a C text-to-integer
// conversion, yes-words, group words and domain references.
class KBXMLCommon {
public:
    // The group word's APP_DEPENDENCY_GROUP_TYPE value; -1 for none or an
    // unknown word. Words are case-sensitive.
    static int convertToAppDependencyGroupFromGroupValue(const QString& value);

    // A bundle identifier in the first attribute (when it is named and
    // usable) wins over a unique identifier in the second.
    static std::shared_ptr<DomainIdentifier> getDomainIdentifierFromElement(
        const QDomElement& element, const QString& domainAttributeName, const QString& domainIdentifierAttributeName);
    static std::shared_ptr<DomainIdentifier> getDomainIdentifierFromElement(
        const QDomElement& element, const QString& domainIdentifierAttributeName);

    // The attribute's value as written; null when absent, empty (not null)
    // when present without a value.
    static QString attributeValue(const QDomElement& element, const QString& name);
    // Leading white space, an optional sign, then digits up to the first
    // other character; no digits give 0. Clamped to the int range.
    static int integerValue(const QString& text);
    // The attribute read as an integer; the fallback when absent.
    static int integerAttribute(const QDomElement& element, const QString& name, int fallback);
    // None when absent, true for exactly "yes", false for anything else.
    static std::optional<bool> yesWordAttribute(const QDomElement& element, const QString& name);

    // The element's own character data and CDATA content, concatenated in
    // order; comments and child elements do not count. Empty (not null)
    // when there is none.
    static QString elementText(const QDomElement& element);

    // Calls the action for every child element, in document order.
    static void forEachChildElement(const QDomElement& element, const std::function<void(const QDomElement&)>& action);
    // The first child element of that name, or a null element.
    static QDomElement firstChildElementNamed(const QDomElement& element, const QString& name);

    // Paths that name files must be absolute or begin with "~/", and must not
    // climb out of a folder with "..": a downloaded knowledge base could
    // otherwise point removal at any file.
    static bool isAcceptableFilePath(const QString& path);
};
