/*
 * Holds the separator tables twice over: in a map keyed by type, which parsing uses to find the
 * table a word goes to, and in four named members for direct access. Both point at the same
 * KBSeparator objects, so words added through the map show up in the named tables too.
 */
#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/KBSeparator.h"
#include "Model/KnowledgeBase/KBXMLSeparators.h"

#include <QHash>
#include <QString>

#include <memory>

// The knowledge base's four name-separator tables, one per name form, built
// from the "separators" section.
class KBSeparators {
public:
    // These strings are the map keys and must equal the type words delivered by the reader, letter
    // for letter; words of a type that matches no key are dropped.
    static inline const QString OriginalNameType = QStringLiteral("originalName");
    static inline const QString LowercaseNameType = QStringLiteral("lowercaseName");
    static inline const QString AlphanumericNameType = QStringLiteral("alphanumericName");
    static inline const QString NameComponentType = QStringLiteral("nameComponent");

    // Four empty tables, filled from the reader when there is one.
    static std::shared_ptr<KBSeparators> initWithKBXMLSeparators(const std::shared_ptr<KBXMLSeparators>& reader);
    KBSeparators();

    // None for a type of none, or an unknown type when not asked to create.
    std::shared_ptr<KBSeparator> separatorWithType(const QString& type, bool createIfNeed);

    // Adds to the tables without clearing them first, so a second call builds on the first.
    void parseKBXMLSeparators(const std::shared_ptr<KBXMLSeparators>& reader);
    void parseDataForDomain(const std::shared_ptr<KBXMLDomainSeparator>& domainReader);
    void parseSeparatorData(
        const std::shared_ptr<KBXMLTypedSeparator>& typedReader, const std::shared_ptr<DomainIdentifier>& domain);
    void parseSeparatorWord(const std::shared_ptr<KBXMLSeparatorWord>& wordReader,
        const std::shared_ptr<DomainIdentifier>& domain, const std::shared_ptr<KBSeparator>& separator);

    const QHash<QString, std::shared_ptr<KBSeparator>>& separators() const { return m_separators; }
    const std::shared_ptr<KBSeparator>& originalNameSeparator() const { return m_originalNameSeparator; }
    const std::shared_ptr<KBSeparator>& lowercaseNameSeparator() const { return m_lowercaseNameSeparator; }
    const std::shared_ptr<KBSeparator>& alphanumericNameSeparator() const { return m_alphanumericNameSeparator; }
    const std::shared_ptr<KBSeparator>& nameComponentSeparator() const { return m_nameComponentSeparator; }

private:
    // Must stay declared before the four pointers: members are initialised in declaration order,
    // and each pointer's initialiser already inserts into this map.
    QHash<QString, std::shared_ptr<KBSeparator>> m_separators;
    std::shared_ptr<KBSeparator> m_originalNameSeparator;
    std::shared_ptr<KBSeparator> m_lowercaseNameSeparator;
    std::shared_ptr<KBSeparator> m_alphanumericNameSeparator;
    std::shared_ptr<KBSeparator> m_nameComponentSeparator;
};
