/*
 * Passes one script run to the shared AppleScript manager as a list of strings whose meaning
 * depends on position.
 */
#include "Model/ScriptExecution/ScriptExecutionParameters.h"

#include "Model/ScriptExecution/AppleScriptsManager2.h"
#include "Network/PromoManager.h"
#include "Views/Texts/AppleScriptsManager2Localizable.h"

QStringList ScriptExecutionParameters::handlerArguments() const
{
    // The empty string and the prompt are sent even without administrator rights, so the output
    // path stays fourth.
    return { scriptPath, useAdminPrivileges ? QStringLiteral("adm") : QString(),
        AppleScriptsManager2Localizable::makeChangesPromptWithAppName(PromoManager::getAppName()), outputPath };
}

void ScriptExecutionParameters::runThroughHandler(
    const std::shared_ptr<AppleScriptsManager2Delegate>& delegate, Completion completion) const
{
    AppleScriptsManager2::shared().executeScript(
        AppleScript::separateTask, handlerArguments(), delegate, std::move(completion));
}
