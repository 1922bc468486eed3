#pragma once

#include "Model/KnowledgeBase/KBXMLCustomDomains.h"
#include "Model/KnowledgeBase/KBXMLCustomScripts.h"
#include "Model/KnowledgeBase/KBXMLDomainGroups.h"
#include "Model/KnowledgeBase/KBXMLDomains.h"
#include "Model/KnowledgeBase/KBXMLRules.h"
#include "Model/KnowledgeBase/KBXMLSeparators.h"
#include "Model/KnowledgeBase/KBXMLSystemSkipList.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>

#include <memory>
#include <optional>

// The knowledge-base document: the parsed tree under the root "base" and a
// reader per section. A section is the first child of the root with its
// name. Texts and attribute values reach the readers exactly as written:
// entity and character references are not decoded (the script reader
// decodes "&amp;" itself) and white space is never dropped.
class KBXMLDocument {
public:
    // Elements within one another, the root counted. The document may come
    // from a file others can rewrite: deeper ones are refused.
    static constexpr int MaxDepth = 128;

    // None for no bytes, bytes that are not well-formed XML, a root other
    // than "base", a DOCTYPE, or elements nested deeper than MaxDepth.
    static std::shared_ptr<KBXMLDocument> initWithData(const QByteArray& data);

    explicit KBXMLDocument(const QDomDocument& parsedTree);

    const QDomDocument& parsedTree() const { return m_parsedTree; }
    const QDomElement& root() const { return m_root; }

    // The section's reader, made and kept on the first call that finds the
    // section; none while the section is missing.
    std::shared_ptr<KBXMLRules> rules();
    std::shared_ptr<KBXMLSeparators> separators();
    std::shared_ptr<KBXMLDomains> domains();
    std::shared_ptr<KBXMLDomainGroups> domainGroups();
    std::shared_ptr<KBXMLCustomDomains> customDomains();
    std::shared_ptr<KBXMLCustomScripts> customScripts();
    std::shared_ptr<KBXMLSystemSkipList> systemSkipList();

    // The document rewritten so that the XML reader hands over texts and
    // attribute values as written: references are escaped, character data
    // inside elements is wrapped in CDATA (the reader would drop white-space
    // runs otherwise) and white space in attribute values is written as
    // character references (the reader would normalise it). None when the
    // text holds an "&" that starts no reference, which is not well-formed,
    // a DOCTYPE, or elements nested deeper than MaxDepth.
    static std::optional<QByteArray> protectRawText(const QByteArray& data);

private:
    template <typename Reader> std::shared_ptr<Reader> section(std::shared_ptr<Reader>& cache, const char* name);

    QDomDocument m_parsedTree;
    QDomElement m_root;
    std::shared_ptr<KBXMLRules> m_rules;
    std::shared_ptr<KBXMLSeparators> m_separators;
    std::shared_ptr<KBXMLDomains> m_domains;
    std::shared_ptr<KBXMLDomainGroups> m_domainGroups;
    std::shared_ptr<KBXMLCustomDomains> m_customDomains;
    std::shared_ptr<KBXMLCustomScripts> m_customScripts;
    std::shared_ptr<KBXMLSystemSkipList> m_systemSkipList;
};
