/*
 * Turns a delegate's folder and file name into an open file and passes the completion a command
 * that writes to it. The delegate is held weakly, so it must be kept alive elsewhere; once it is
 * gone, nothing is written. Failures end the call silently, without running the completion.
 */
#include "Core/WriteToFileProvider.h"

#include "Core/PathsGenerator.h"
#include "Core/WriteToFileProviderDelegate.h"
#include "Platform/Foundation/FileManager.h"

#include <QFile>

namespace {

// Keeps the joined path inside the folder: "../x" fails because of its slash and ".." by name,
// while "a..b" passes. A null character is refused too.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

WriteToFileProvider::WriteToFileProvider(const std::shared_ptr<WriteToFileProviderDelegate>& delegate)
    : m_delegate(delegate)
{
}

std::shared_ptr<WriteToFileProviderDelegate> WriteToFileProvider::getDelegate() const
{
    std::lock_guard lock(m_mutex);
    return m_delegate.lock();
}

void WriteToFileProvider::setDelegate(const std::shared_ptr<WriteToFileProviderDelegate>& delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = delegate;
}

void WriteToFileProvider::provideWriteCommandForObject(
    const std::shared_ptr<JValue>& object, const std::shared_ptr<Log>& log, const Completion& completion)
{
    const auto delegate = getDelegate();
    if (!delegate)
        return;
    const QString folder = delegate->logFolderPathForWriteProvider(*this);
    const QString fileName = delegate->logFileNameForObject(object, log, *this);
    if (folder.isEmpty() || !isPlainFileName(fileName))
        return;
    // An existing folder is fine; any real failure shows when the file is opened.
    Platform::FileManager::defaultManager().createDirectoryAtPath(folder, true);
    _provideWriteCommandToFileAtPath(PathsGenerator::joinPath(folder, fileName), completion);
}

void WriteToFileProvider::_provideWriteCommandToFileAtPath(const QString& path, const Completion& completion)
{
    auto file = std::make_shared<QFile>(path);
    // Opening already empties the file, so its former content is lost even if the completion then
    // writes nothing.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // The command owns the file: it is closed when the last copy goes.
    WriteCommand command = [file](const QString& chunk) {
        if (chunk.isNull())
            return;
        file->write(chunk.toUtf8());
    };
    // Drops the local share, leaving the command and its copies as sole owners. A copy kept beyond
    // the completion would hold the file open, and buffered text might not be on disk yet.
    file.reset();
    if (completion)
        completion(command);
}
