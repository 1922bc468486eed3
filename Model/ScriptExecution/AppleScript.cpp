/*
 * Defines the shared handler description: library name, resource name, then extension.
 */
#include "Model/ScriptExecution/AppleScript.h"

const AppleScript AppleScript::separateTask { QStringLiteral("startSeparateTask3"), QStringLiteral("astask3"),
    QStringLiteral("db") };
