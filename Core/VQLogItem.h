#pragma once

#include "Core/FileItemStateFootPrint.h"
#include "Core/Log.h"
#include "Platform/Foundation/FileReference.h"

#include <QString>

#include <mutex>
#include <optional>

// One file the removal log watches: its path and a reference to the file
// taken before the removal, and, once asked, where the file is now.
class VQLogItem {
public:
    // Takes the reference of whatever is at the path now.
    explicit VQLogItem(const QString& sourcePath);
    // With the reference taken already.
    VQLogItem(const QString& sourcePath, Platform::FileReference reference);

    const QString& getSourcePath() const { return m_sourcePath; }
    // Null when nothing was at the path.
    const Platform::FileReference& getSourceReferenceUrl() const { return m_sourceReferenceUrl; }

    // Gone or moved. A file that was not there when the log was opened was
    // not removed by this run, so it never counts.
    bool isRemoved();
    // The new path of a moved file; null otherwise.
    QString pathInTrash();

    void saveFootPrintIfDoesntHaveIt();
    // Looks at the file again, through a resolver shared by many items
    // (what it was found at before is forgotten).
    void lookAgain(Platform::FileReference::Resolver& resolver);
    // For a file removed by now: once it is found where our own moves took
    // it, it stays there for this log: the state is kept (settled) and
    // asked no more. Otherwise it keeps no state, to be looked at later. A
    // file without reference settles at once (it never counts). True when
    // it settled now: its record is then to be kept.
    bool settle(Platform::FileReference::Resolver& resolver);
    void keepSettledRecord(std::optional<Log::FileRecord> record);
    // The record kept when the file settled (none for a file that never
    // counts), handed over: the log's closing takes it once. False when
    // the file has not settled.
    bool takeSettledRecord(std::optional<Log::FileRecord>* record);
    // Forgets the state (settled or not), so that the next question looks
    // at the file again.
    void clearCache();

private:
    const FileItemStateFootPrint& footPrint();

    const QString m_sourcePath;
    const Platform::FileReference m_sourceReferenceUrl;
    std::mutex m_mutex;
    std::optional<FileItemStateFootPrint> m_fileItemStateFootPrint;
    bool m_settled = false;
    std::optional<Log::FileRecord> m_settledRecord;
};
