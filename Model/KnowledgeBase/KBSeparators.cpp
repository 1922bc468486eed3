/*
 * Fills the word tables from the parsed "separators" section. Control goes down one level per
 * method, from section to domain to type to word, and the domain and table found on the way are
 * handed along until a record joins them. The tables must exist before parsing starts, because
 * parsing looks types up without creating them.
 */
#include "Model/KnowledgeBase/KBSeparators.h"

std::shared_ptr<KBSeparators> KBSeparators::initWithKBXMLSeparators(const std::shared_ptr<KBXMLSeparators>& reader)
{
    auto tables = std::make_shared<KBSeparators>();
    tables->parseKBXMLSeparators(reader);
    return tables;
}

KBSeparators::KBSeparators()
    : m_originalNameSeparator(separatorWithType(OriginalNameType, true))
    , m_lowercaseNameSeparator(separatorWithType(LowercaseNameType, true))
    , m_alphanumericNameSeparator(separatorWithType(AlphanumericNameType, true))
    , m_nameComponentSeparator(separatorWithType(NameComponentType, true))
{
}

std::shared_ptr<KBSeparator> KBSeparators::separatorWithType(const QString& type, bool createIfNeed)
{
    if (type.isNull()) {
        return nullptr;
    }
    // For a missing key value() gives a null pointer, so one lookup is both the test and the
    // fetch.
    if (auto existing = m_separators.value(type)) {
        return existing;
    }
    if (!createIfNeed) {
        return nullptr;
    }
    auto created = KBSeparator::initWithType(type);
    m_separators.insert(type, created);
    return created;
}

void KBSeparators::parseKBXMLSeparators(const std::shared_ptr<KBXMLSeparators>& reader)
{
    // A missing reader is no error: the tables are left as they are.
    if (!reader) {
        return;
    }
    reader->iterateDomainSeparators(
        [this](const std::shared_ptr<KBXMLDomainSeparator>& domainReader) { parseDataForDomain(domainReader); });
}

void KBSeparators::parseDataForDomain(const std::shared_ptr<KBXMLDomainSeparator>& domainReader)
{
    // A null domain is passed on, not rejected, since it marks words that are excluded from name
    // matching.
    const auto domain = domainReader->domainIdentifier();
    domainReader->iterateTypedSeparators(
        [&](const std::shared_ptr<KBXMLTypedSeparator>& typedReader) { parseSeparatorData(typedReader, domain); });
}

void KBSeparators::parseSeparatorData(
    const std::shared_ptr<KBXMLTypedSeparator>& typedReader, const std::shared_ptr<DomainIdentifier>& domain)
{
    // With false, a type such as "foo" finds no table and all its words are skipped; true would
    // add a fifth table to the map.
    const auto separator = separatorWithType(typedReader->separatorType(), false);
    if (!separator) {
        return;
    }
    typedReader->iterateSeparatorWords([&](const std::shared_ptr<KBXMLSeparatorWord>& wordReader) {
        parseSeparatorWord(wordReader, domain, separator);
    });
}

void KBSeparators::parseSeparatorWord(const std::shared_ptr<KBXMLSeparatorWord>& wordReader,
    const std::shared_ptr<DomainIdentifier>& domain, const std::shared_ptr<KBSeparator>& separator)
{
    separator->addRecord(KBSeparatorRecord::initWithDomainIdentifier(domain, wordReader->word()));
}
