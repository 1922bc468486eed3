#include "Model/KnowledgeBase/KnowledgeRecord.h"

#include "Core/PathsGenerator.h"

std::shared_ptr<KnowledgeRecord> KnowledgeRecord::initWithGroup(
    std::shared_ptr<KnowledgeRecordGroup> group, const QString& path, int32_t dependencyType)
{
    auto record = std::make_shared<KnowledgeRecord>();
    record->m_group = std::move(group);
    record->m_path = expandRecordPath(path);
    record->m_dependencyType = dependencyType;
    return record;
}

std::shared_ptr<KnowledgeRecord> KnowledgeRecord::initWithGroupSystemItemAtPath(
    std::shared_ptr<KnowledgeRecordGroup> group, const QString& path)
{
    auto record = initWithGroup(std::move(group), path, -1);
    record->m_isSystemItem = true;
    return record;
}

KnowledgeRecord::~KnowledgeRecord()
{
    // Each record let go here has no chain of its own any more; a record
    // someone else still holds keeps the rest of the chain for later.
    std::shared_ptr<KnowledgeRecord> next = std::move(m_nextRecord);
    while (next && next.use_count() == 1) {
        std::shared_ptr<KnowledgeRecord> after = std::move(next->m_nextRecord);
        next = std::move(after);
    }
}

QString KnowledgeRecord::expandRecordPath(const QString& path)
{
    QString expanded = PathsGenerator::GetInstance().expandTildeInPath(path);
    // A trailing "/" names the same file; found files never carry one, so
    // keeping it would make the record unmatchable.
    while (expanded.size() > 1 && expanded.endsWith(QLatin1Char('/')))
        expanded.chop(1);
    return expanded;
}

std::shared_ptr<DomainIdentifier> KnowledgeRecord::domainIdentifier() const
{
    return m_group ? m_group->domainIdentifier() : nullptr;
}

QString KnowledgeRecord::fileName() const
{
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? m_path : m_path.mid(slash + 1);
}
