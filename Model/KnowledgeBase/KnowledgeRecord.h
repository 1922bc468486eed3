#pragma once

#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"

#include <QString>

#include <cstdint>
#include <memory>

// One file the knowledge base knows, of one domain. Records with the same
// file name are chained, newest first.
class KnowledgeRecord {
public:
    // A path beginning "~/" is the home folder joined with the rest.
    static std::shared_ptr<KnowledgeRecord> initWithGroup(
        std::shared_ptr<KnowledgeRecordGroup> group, const QString& path, int32_t dependencyType);
    // A system file: it belongs to no application.
    static std::shared_ptr<KnowledgeRecord> initWithGroupSystemItemAtPath(
        std::shared_ptr<KnowledgeRecordGroup> group, const QString& path);

    KnowledgeRecord() = default;
    // Lets go of the chain behind it one record at a time: released in
    // turn, a long chain would recurse once per record.
    ~KnowledgeRecord();
    KnowledgeRecord(const KnowledgeRecord&) = delete;
    KnowledgeRecord& operator=(const KnowledgeRecord&) = delete;

    std::shared_ptr<DomainIdentifier> domainIdentifier() const;

    bool isSystemItem() const { return m_isSystemItem; }
    const QString& path() const { return m_path; }
    int32_t dependecyType() const { return m_dependencyType; }
    // The last component of the path; empty when it has none.
    QString fileName() const;

    // Changed only by the separation's queue during one file search.
    bool used() const { return m_used; }
    void setUsed(bool used) { m_used = used; }

    const std::shared_ptr<KnowledgeRecord>& nextRecord() const { return m_nextRecord; }
    void setNextRecord(std::shared_ptr<KnowledgeRecord> next) { m_nextRecord = std::move(next); }
    const std::shared_ptr<KnowledgeRecordGroup>& group() const { return m_group; }
    void setGroup(std::shared_ptr<KnowledgeRecordGroup> group) { m_group = std::move(group); }

    static QString expandRecordPath(const QString& path);

private:
    bool m_isSystemItem = false;
    QString m_path;
    int32_t m_dependencyType = -1;
    bool m_used = false;
    std::shared_ptr<KnowledgeRecord> m_nextRecord;
    std::shared_ptr<KnowledgeRecordGroup> m_group;
};
