/*
 * Sorts each record by whether it names a domain: with one, its word is assigned to that domain,
 * without one, the word is excluded. Domains are keyed by their unique identifier, so separate
 * objects for the same domain share one set of records.
 */
#include "Model/KnowledgeBase/KBSeparator.h"

std::shared_ptr<KBSeparator> KBSeparator::initWithType(const QString& type)
{
    return std::make_shared<KBSeparator>(type);
}

void KBSeparator::addRecord(const std::shared_ptr<KBSeparatorRecord>& record)
{
    if (!record || record->separatorData().isNull()) {
        return;
    }
    const QString& word = record->separatorData();
    if (const auto& domain = record->domainIdentifier()) {
        const QString key = domain->uniqueIdentifier();
        m_domainIdentifiersStorage.insert(key, domain);
        // The set compares pointers, so adding the same record object twice keeps one, while two
        // equal records both stay.
        m_recordsByDomainIdentifier[key].insert(record);
        m_domainIdentifiersBySeparatorData.insert(word, domain);
    } else {
        // Used as a set, with the word as its own value. An assignment of the same word is not
        // removed, so both lookups can then answer for it.
        m_excludedDomainsBySeparatorData.insert(word, word);
    }
}

QList<std::shared_ptr<DomainIdentifier>> KBSeparator::domainIdentifiers() const
{
    return m_domainIdentifiersStorage.values();
}

std::optional<KBSeparator::RecordSet> KBSeparator::setOfRecordsForDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain) const
{
    if (!domain) {
        return std::nullopt;
    }
    const auto found = m_recordsByDomainIdentifier.constFind(domain->uniqueIdentifier());
    if (found == m_recordsByDomainIdentifier.cend()) {
        return std::nullopt;
    }
    return *found;
}

bool KBSeparator::isExcludedSeparatorData(const QString& word) const
{
    return !word.isNull() && m_excludedDomainsBySeparatorData.contains(word);
}

std::shared_ptr<DomainIdentifier> KBSeparator::domainIdentifierForSeparatorData(const QString& word) const
{
    if (word.isNull()) {
        return nullptr;
    }
    // A word that is not assigned gives a null pointer, and so does one that is only excluded.
    return m_domainIdentifiersBySeparatorData.value(word);
}
