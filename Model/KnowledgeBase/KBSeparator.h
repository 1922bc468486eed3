#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/KBSeparatorRecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <set>

// One name-separator table (one name form): words assigned to domains and
// words excluded from name matching. Words compare exactly as written.
// Filled once while the knowledge base loads, then only read.
class KBSeparator {
public:
    using RecordSet = std::set<std::shared_ptr<KBSeparatorRecord>>;

    static std::shared_ptr<KBSeparator> initWithType(const QString& type);
    explicit KBSeparator(QString type)
        : m_type(std::move(type))
    {
    }

    const QString& type() const { return m_type; }

    // A record without a word is ignored; a later record for a word already
    // assigned takes the word over, the earlier domain keeps its record.
    void addRecord(const std::shared_ptr<KBSeparatorRecord>& record);

    // Every domain that has a word in the table, in no particular order.
    QList<std::shared_ptr<DomainIdentifier>> domainIdentifiers() const;
    std::optional<RecordSet> setOfRecordsForDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain) const;
    bool isExcludedSeparatorData(const QString& word) const;
    std::shared_ptr<DomainIdentifier> domainIdentifierForSeparatorData(const QString& word) const;

    const QHash<QString, QString>& excludedDomainsBySeparatorData() const { return m_excludedDomainsBySeparatorData; }
    void setExcludedDomainsBySeparatorData(const QHash<QString, QString>& value)
    {
        m_excludedDomainsBySeparatorData = value;
    }
    const QHash<QString, RecordSet>& recordsByDomainIdentifier() const { return m_recordsByDomainIdentifier; }
    void setRecordsByDomainIdentifier(const QHash<QString, RecordSet>& value) { m_recordsByDomainIdentifier = value; }
    const QHash<QString, std::shared_ptr<DomainIdentifier>>& domainIdentifiersBySeparatorData() const
    {
        return m_domainIdentifiersBySeparatorData;
    }
    void setDomainIdentifiersBySeparatorData(const QHash<QString, std::shared_ptr<DomainIdentifier>>& value)
    {
        m_domainIdentifiersBySeparatorData = value;
    }
    const QHash<QString, std::shared_ptr<DomainIdentifier>>& domainIdentifiersStorage() const
    {
        return m_domainIdentifiersStorage;
    }
    void setDomainIdentifiersStorage(const QHash<QString, std::shared_ptr<DomainIdentifier>>& value)
    {
        m_domainIdentifiersStorage = value;
    }

private:
    QString m_type;
    QHash<QString, QString> m_excludedDomainsBySeparatorData;
    QHash<QString, RecordSet> m_recordsByDomainIdentifier;
    QHash<QString, std::shared_ptr<DomainIdentifier>> m_domainIdentifiersBySeparatorData;
    QHash<QString, std::shared_ptr<DomainIdentifier>> m_domainIdentifiersStorage;
};
