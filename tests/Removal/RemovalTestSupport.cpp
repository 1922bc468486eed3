/*
 * Supplies the removal tests with helper processes, gated file items, recorders and disk fixtures.
 * Waits on processes, scripts and engine runs mostly go through Platform::RunLoop::runUntil, which
 * polls a condition up to a time limit, while TestFileItem blocks on its own condition variable. A
 * test typically writes files or an application bundle, hands items to runToCompletion and then
 * reads what the items, the progress recorder or the helper's output noted. TestFileItem is shared
 * between threads, so its gate, outcomes and last error are guarded by one mutex.
 */
#include "RemovalTestSupport.h"

#include "Core/LogManager.h"
#include "Core/PathsGenerator.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/OpenFilesService.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace RemovalTest {

QString RunningHelper::bundlePath()
{
    return TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app");
}

// Readiness takes two steps: the process must start within 10 seconds, then " started." must show
// up in its output within 20. If either fails, m_ready stays false and the object can still be
// destroyed normally.
RunningHelper::RunningHelper()
{
    // Qt's log lines usually go to standard error; merging the channels lets readAll return them
    // with the rest.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The messages it heard are lines of its log, off unless asked for.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brisko.helper.file-messages.info=true"));
    // Bare messages without a category or time are what the prefix test in excludedPaths and the
    // whole-line match in clearMessages depend on.
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{message}"));
    m_process.setProcessEnvironment(environment);
    m_process.start(bundlePath() + QStringLiteral("/Contents/MacOS/Brisko Helper"), {});
    if (!m_process.waitForStarted(10000))
        return;
    m_ready = Platform::RunLoop::runUntil(
        [this] {
            // readAll drains the process, so the text is accumulated: the marker may arrive in two
            // pieces, and lines() needs the early output later.
            m_output += m_process.readAll();
            return m_output.contains(" started.");
        },
        20);
}

RunningHelper::~RunningHelper()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList RunningHelper::lines()
{
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList RunningHelper::excludedPaths()
{
    QStringList paths;
    const QString prefix = QStringLiteral("exclude-paths: ");
    for (const QString& line : lines()) {
        // "exclude-paths: /a/b" yields "/a/b"; "clear-exclude-paths" does not begin with the
        // prefix and is passed over.
        if (line.startsWith(prefix))
            paths.append(line.mid(prefix.size()));
    }
    return paths;
}

int RunningHelper::clearMessages()
{
    return int(lines().count(QStringLiteral("clear-exclude-paths")));
}

// The count is a total since the helper started, not of new messages: after two were heard,
// waiting for one more means passing 3.
bool RunningHelper::waitForClearMessages(int count, double seconds)
{
    return Platform::RunLoop::runUntil([&] { return clearMessages() >= count; }, seconds);
}

void TestFileItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    {
        // The start is counted before the gate is looked at, so waitUntilStarted returns even
        // while the removal is held. The lock ends with this block because the completion callback
        // takes the same non-recursive mutex.
        std::unique_lock lock(m_lock);
        ++m_starts;
        m_changed.notify_all();
        // Waiting releases the mutex, which lets openGate in; the predicate also ignores wake-ups
        // meant for waitUntilStarted, which shares this condition variable.
        m_changed.wait(lock, [this] { return !m_gateClosed; });
    }
    // shared_from_this requires that a shared_ptr already owns the item.
    UnifiedFileRemover::GetInstance().removeItem(
        std::dynamic_pointer_cast<UnifiedRemoveFileItem>(shared_from_this()), listener);
}

void TestFileItem::onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error)
{
    std::lock_guard lock(m_lock);
    m_outcomes.push_back(success);
    m_lastError = error;
}

void TestFileItem::closeGate()
{
    std::lock_guard lock(m_lock);
    m_gateClosed = true;
}

void TestFileItem::openGate()
{
    std::lock_guard lock(m_lock);
    m_gateClosed = false;
    m_changed.notify_all();
}

bool TestFileItem::waitUntilStarted(double seconds)
{
    std::unique_lock lock(m_lock);
    // Blocks the calling thread without running the main loop. Starts are never reset, so after
    // the first one this returns at once.
    return m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_starts.load() > 0; });
}

std::vector<bool> TestFileItem::outcomes() const
{
    std::lock_guard lock(m_lock);
    return m_outcomes;
}

std::optional<Platform::Error> TestFileItem::lastError() const
{
    std::lock_guard lock(m_lock);
    return m_lastError;
}

void ProgressRecorder::onUnifiedRemover(
    const std::shared_ptr<UnifiedRemover>& remover, const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items)
{
    calls.push_back({ items, remover->getCountOfProcessedItems(), Platform::DispatchQueue::isMainThread() });
}

int runToCompletion(const std::shared_ptr<UnifiedRemover>& remover, const UnifiedRemover::Items& items,
    const std::shared_ptr<UnifiedRemoverProgressListener>& listener, double seconds)
{
    // Shared with the callback by value, so a completion arriving after the time limit still has a
    // live counter to increment.
    auto completions = std::make_shared<int>(0);
    // Taken before the run as the baseline for the wait below; callers should not drop or add
    // references meanwhile. The two waits each get the full time limit.
    const long held = remover.use_count();
    remover->removeItems(items, listener, [completions] { ++*completions; });
    Platform::RunLoop::runUntil([&] { return *completions > 0; }, seconds);
    if (*completions == 0)
        return 0;
    // Every work the engine queued holds it, a second completion too: once
    // the caller's references are the only ones left, the engine's threads
    // (the remove queue closing its last folders, the folders opened ahead)
    // are done and nothing more can come.
    Platform::RunLoop::runUntil([&] { return remover.use_count() <= held; }, seconds);
    // The run's log is written on its own queue after the completion.
    LogManager::shared().waitForSavedLogs();
    return *completions;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

bool existsWithoutFollowing(const QString& path)
{
    // lstat looks at the link itself, so a link whose target is missing still counts as existing.
    struct stat st { };
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

QString trash()
{
    return PathsGenerator::GetInstance().buildTrashDirectory();
}

QString caches()
{
    return PathsGenerator::GetInstance().buildUserLibraryDirectory() + QStringLiteral("/Caches");
}

bool runScript(const std::shared_ptr<BashScript>& script)
{
    bool done = false;
    bool success = false;
    BashTaskFactory factory = makeBashTaskFactory(script);
    factory.completion = [&](const BashTaskExecutionResult& result) {
        // Success is set apart from the end of the script, so a failing script ends the wait too;
        // running out of time answers false.
        success = result.isSuccess();
        done = true;
    };
    factory.runBashTask();
    Platform::RunLoop::runUntil([&] { return done; }, 60);
    return success;
}

QVariantMap dockTile(const QString& urlString, int type, const QString& bundleID)
{
    const QVariantMap fileData { { "_CFURLString", urlString }, { "_CFURLStringType", type } };
    return QVariantMap { { "tile-data", QVariantMap { { "file-data", fileData }, { "bundle-identifier", bundleID } } },
        { "tile-type", "file-tile" } };
}

QStringList dockLog()
{
    QFile file(QDir::homePath() + QStringLiteral("/Library/Logs/Dock.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString standIns()
{
    return QFileInfo(TestSupport::mainAppBundlePath()).path() + QStringLiteral("/bin/stand-ins");
}

bool setFlagsAsRoot(const QString& path, uint32_t flags)
{
    const QByteArray name = QFile::encodeName(path);
    // ENODATA means there was no attribute to remove, so clearing an entry without flags succeeds.
    if (flags == 0)
        return removexattr(name.constData(), Platform::FileFlags::AttributeName) == 0 || errno == ENODATA;
    const QByteArray value = Platform::FileFlags::encode(flags);
    return setxattr(name.constData(), Platform::FileFlags::AttributeName, value.constData(), size_t(value.size()), 0)
        == 0;
}

QString makeApplication(const QString& path, const QString& bundleID, const QString& name)
{
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    // Must match the file name of the executable copied below.
    QVariantMap info { { QStringLiteral("CFBundleExecutable"), QStringLiteral("run") } };
    if (!bundleID.isEmpty())
        info.insert(QStringLiteral("CFBundleIdentifier"), bundleID);
    if (!name.isEmpty())
        info.insert(QStringLiteral("CFBundleName"), name);
    Platform::PropertyList::writeFile(
        path + QStringLiteral("/Contents/Info.plist"), info, Platform::PropertyList::Format::Xml);
    const QString executable = path + QStringLiteral("/Contents/MacOS/run");
    // QFile::copy does not overwrite, so an executable already at this path would stay as it is.
    QFile::copy(QStringLiteral("/usr/bin/sleep"), executable);
    QFile::setPermissions(executable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return executable;
}

RunningProgram::RunningProgram(const QString& executable)
{
    // For a copy of sleep the argument is in seconds, so the program ends by itself after ten
    // minutes if nothing kills it.
    m_process.start(executable, { QStringLiteral("600") });
    m_process.waitForStarted(10000);
}

RunningProgram::~RunningProgram()
{
    m_process.kill();
    // Waiting after the kill lets the process be gone before its QProcess is destroyed.
    m_process.waitForFinished(5000);
}

} // namespace RemovalTest
