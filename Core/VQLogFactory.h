#pragma once

#include "Core/WritableLogDelegate.h"
#include "Core/WritableLogFactory.h"
#include "Core/WriteToFileProviderDelegate.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <mutex>
#include <set>

// Makes the removal logs and decides how they are saved: indented JSON,
// written atomically into "Removed" of the application's own folder in
// Application Support, one file per run named after its date.
class VQLogFactory : public WritableLogFactory,
                     public WritableLogDelegate,
                     public WriteToFileProviderDelegate,
                     public std::enable_shared_from_this<VQLogFactory> {
public:
    // Null when the application's own folder is unknown.
    QString logFolderPath() const;
    // The date as "yyyy-MM-dd HH.mm.ss zone" with the extension "log".
    static QString fileNameOfLogCreatedOnDate(const QDateTime& date);

    std::shared_ptr<WritableLog> createEmptyLog() override;

    std::shared_ptr<WriteProvider> generateWriteProviderForLog(const std::shared_ptr<Log>& log) override;
    std::shared_ptr<JWriter> generateWriterForLog(const std::shared_ptr<Log>& log) override;
    // The root when it records changes; none, so that nothing is written,
    // otherwise.
    std::shared_ptr<JValue> prepareForWriteRootObject(
        const std::shared_ptr<JObject>& root, const std::shared_ptr<Log>& log) override;

    QString logFolderPathForWriteProvider(WriteToFileProvider& provider) override;
    // The name for the log's creation date (the current date for another
    // log). A name that is taken, in the folder or already given to another
    // log of this process (which may not be written yet), gets " 2", " 3"…
    // before ".log", so that two runs ending in the same second keep both.
    QString logFileNameForObject(
        const std::shared_ptr<JValue>& object, const std::shared_ptr<Log>& log, WriteToFileProvider& provider) override;

    // For tests that run many cases in one process, each with an empty log
    // folder: the names given out so far are free again.
    void forgetNamesHandedOutForTesting();

private:
    std::mutex m_mutex;
    std::set<QString> m_namesHandedOut;
};
