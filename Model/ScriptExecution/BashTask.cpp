#include "Model/ScriptExecution/BashTask.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/ScriptExecution/BashSudoLauncherDaemonScript.h"
#include "Model/ScriptExecution/BashTaskAppleScriptStart.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/BashTaskListener.h"
#include "Model/ScriptExecution/BashTaskStartBehaviour.h"
#include "Model/ScriptExecution/BashTaskSudoShellStart.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Administrator scripts go to the privileged launcher; every other script,
// and the launcher's own daemon (with administrator rights), to the
// packaged handler.
std::shared_ptr<BashTaskStartBehaviour> behaviourFor(const std::shared_ptr<BashScript>& script)
{
    if (script->requireAdminPrivileges() && !dynamic_cast<BashSudoLauncherDaemonScript*>(script.get()))
        return std::make_shared<BashTaskSudoShellStart>();
    return std::make_shared<BashTaskAppleScriptStart>();
}

} // namespace

BashTask::BashTask(const BashTaskFactory& factory)
    : m_appleScriptDelegate(factory.delegate)
    , m_script(factory.bashScript)
    , m_completion(factory.completion)
    , m_timeout(factory.timeout)
    , m_behaviour(behaviourFor(factory.bashScript))
{
}

BashTask::~BashTask() = default;

QString BashTask::exitStatusTrap()
{
    return QStringLiteral("trap 'brisko_status=$?; if [[ $brisko_status -ne 0 ]]; then printf "
                          "\"\\nTQERROR;1;%d\\nThe script ended with status %d.\\nTQERROREND\\n\" "
                          "\"$brisko_status\" \"$brisko_status\" >&2; fi' EXIT\n");
}

QString BashTask::shellScriptFolderPath() const
{
    return m_shellScriptFolder;
}

void BashTask::startWithListener(const std::shared_ptr<BashTaskListener>& listener)
{
    if (m_isStarted.exchange(true))
        return;
    m_listener = listener;
    if (listener)
        listener->bashTaskDidStart(shared_from_this());
    auto self = shared_from_this();
    buildScriptInBackgroundIfAllowed(m_script, [self](const QString& text) { self->writeScript(text); });
}

void BashTask::failBeforeRunning(const Platform::Error& error)
{
    deliverResult(BashTaskExecutionResult(false, false, QList<Platform::Error> { error }));
    cleanUp();
}

void BashTask::writeScript(const QString& text)
{
    if (const std::optional<Platform::Error> refusal = m_script->scriptRefusal())
        return failBeforeRunning(*refusal);
    // A fresh folder of our own: created exclusively, never one that exists.
    const QString folder = NSFileManagerUtils::getTempFilePathWithExt();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    int made = mkdir(nativeFolder.constData(), 0700);
    if (made != 0 && errno == ENOENT) {
        Platform::FileManager::defaultManager().createDirectoryAtPath(QFileInfo(folder).path(), true, nullptr, 0700);
        made = mkdir(nativeFolder.constData(), 0700);
    }
    if (made != 0)
        return failBeforeRunning(Platform::Error::posix(errno, folder));
    m_shellScriptFolder = folder;
    const QString scriptPath = folder + QLatin1Char('/') + m_scriptFileName;
    QSaveFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write((exitStatusTrap() + text).toUtf8()) < 0 || !file.commit())
        return failBeforeRunning(Platform::Error::posix(EIO, scriptPath));
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self, scriptPath] { self->startScript(scriptPath); });
}

void BashTask::startScript(const QString& scriptPath)
{
    BashTaskStartInvocation invocation(ScriptExecutionParameters(
        scriptPath, m_script->requireAdminPrivileges(), m_shellScriptFolder + QLatin1Char('/') + m_outputFileName));
    invocation.timeout = m_timeout;
    invocation.delegate = m_appleScriptDelegate.lock();
    auto self = shared_from_this();
    invocation.resultHandler = [self](const BashTaskExecutionResult& result) { self->deliverResult(result); };
    invocation.executionCompletion = [self] { self->cleanUp(); };
    m_behaviour->start(invocation);
}

void BashTask::deliverResult(const BashTaskExecutionResult& result)
{
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self, result] {
        if (!self->m_completion)
            return;
        const auto completion = std::move(self->m_completion);
        self->m_completion = nullptr;
        completion(result);
    });
}

void BashTask::cleanUp()
{
    if (!m_shellScriptFolder.isEmpty())
        Platform::FileManager::defaultManager().removeItemAtPath(m_shellScriptFolder);
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self] {
        if (const auto listener = self->m_listener.lock())
            listener->bashTaskDidFinish(self);
    });
}
