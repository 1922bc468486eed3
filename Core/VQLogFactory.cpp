/*
 * Supplies the parts needed to save a removal log and settles the folder and file name it goes to.
 * The factory passes itself through shared_from_this to the logs and write providers it makes, so
 * a shared_ptr must already own it. Only the naming keeps state: the set of names given out,
 * guarded by the mutex.
 */
#include "Core/VQLogFactory.h"

#include "Core/AtomicWriteToFileProvider.h"
#include "Core/JObject.h"
#include "Core/NSDateLogFactory.h"
#include "Core/PathsGenerator.h"
#include "Core/RemoveLog.h"
#include "Core/WriterToJSON.h"
#include "Platform/Foundation/FileManager.h"

namespace {

// Far more than runs can end in one second; past it the name is not ours
// to choose and nothing is written.
constexpr int kMaxNumberedNames = 1000;

} // namespace

QString VQLogFactory::logFolderPath() const
{
    const QString folder = PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport();
    if (folder.isEmpty())
        return {};
    return PathsGenerator::joinPath(folder, QStringLiteral("Removed"));
}

// Gives the unnumbered name only; unlike logFileNameForObject, it neither looks in the folder nor
// reserves the name.
QString VQLogFactory::fileNameOfLogCreatedOnDate(const QDateTime& date)
{
    return NSDateLogFactory::dateToString(date) + QStringLiteral(".log");
}

std::shared_ptr<WritableLog> VQLogFactory::createEmptyLog()
{
    return std::make_shared<RemoveLog>(shared_from_this());
}

std::shared_ptr<WriteProvider> VQLogFactory::generateWriteProviderForLog(const std::shared_ptr<Log>&)
{
    return std::make_shared<AtomicWriteToFileProvider>(shared_from_this());
}

std::shared_ptr<JWriter> VQLogFactory::generateWriterForLog(const std::shared_ptr<Log>&)
{
    return std::make_shared<WriterToJSON>();
}

std::shared_ptr<JValue> VQLogFactory::prepareForWriteRootObject(
    const std::shared_ptr<JObject>& root, const std::shared_ptr<Log>&)
{
    if (!RemoveLog::isHasChangesRootObject(root))
        return nullptr;
    return root;
}

QString VQLogFactory::logFolderPathForWriteProvider(WriteToFileProvider&)
{
    return logFolderPath();
}

QString VQLogFactory::logFileNameForObject(
    const std::shared_ptr<JValue>&, const std::shared_ptr<Log>& log, WriteToFileProvider&)
{
    // A removal log whose creation date is invalid is named after the current time too.
    const auto removeLog = std::dynamic_pointer_cast<RemoveLog>(log);
    const QDateTime date = removeLog && removeLog->getCreationDate().isValid() ? removeLog->getCreationDate()
                                                                               : QDateTime::currentDateTime();
    const QString stem = NSDateLogFactory::dateToString(date);
    const QString folder = logFolderPath();
    const auto& fileManager = Platform::FileManager::defaultManager();

    // Held from the first check to the insertion, so that two threads cannot settle on the same
    // name.
    std::lock_guard lock(m_mutex);
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        // With "<stem>.log" in the folder and "<stem> 2.log" handed out, the third pass gives
        // "<stem> 3.log".
        const QString name = number == 1 ? stem + QStringLiteral(".log")
                                         : stem + QLatin1Char(' ') + QString::number(number) + QStringLiteral(".log");
        if (m_namesHandedOut.count(name))
            continue;
        if (!folder.isEmpty() && fileManager.resourceValues(PathsGenerator::joinPath(folder, name)).exists)
            continue;
        // The name stays reserved for the life of the factory, whether or not its log is written.
        m_namesHandedOut.insert(name);
        return name;
    }
    return {};
}

void VQLogFactory::forgetNamesHandedOutForTesting()
{
    std::lock_guard lock(m_mutex);
    m_namesHandedOut.clear();
}
