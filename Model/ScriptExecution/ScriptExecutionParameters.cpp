#include "Model/ScriptExecution/ScriptExecutionParameters.h"

#include "Network/PromoManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/DetachedProcess.h"
#include "Views/Texts/AppleScriptsManager2Localizable.h"

QStringList ScriptExecutionParameters::handlerArguments() const
{
    return { scriptPath, useAdminPrivileges ? QStringLiteral("adm") : QString(),
        AppleScriptsManager2Localizable::makeChangesPromptWithAppName(PromoManager::getAppName()), outputPath };
}

void ScriptExecutionParameters::runThroughHandler(
    const std::shared_ptr<AppleScriptsManager2Delegate>& delegate, Completion completion) const
{
    (void)delegate;
    // Scripts are bash scripts: always bash, never the system's sh.
    const QStringList command = useAdminPrivileges ? QStringList { QStringLiteral("/usr/bin/unshare"),
        QStringLiteral("--map-root-user"), QStringLiteral("--"), QStringLiteral("/bin/bash"), scriptPath }
                                                   : QStringList { QStringLiteral("/bin/bash"), scriptPath };
    const std::optional<Platform::ProcessRecord> started = Platform::DetachedProcess::start(command, outputPath);
    Platform::dispatchAsyncMain([started, completion = std::move(completion)] {
        if (!completion)
            return;
        if (!started)
            return completion(false, std::nullopt);
        completion(true,
            Platform::AppleEventDescriptor(
                QString::number(started->pid) + QLatin1Char(' ') + QString::number(started->startTime)));
    });
}
