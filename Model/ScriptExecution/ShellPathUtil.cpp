/*
 * Wraps ShellPath's quoting for callers that hold plain strings, and recognises two Finder file
 * names by exact, case-sensitive comparison.
 */
#include "Model/ScriptExecution/ShellPathUtil.h"

#include "Model/ScriptExecution/ShellPath.h"

QString ShellPathUtil::shelledPath(const QString& path)
{
    return ShellPath(path).quoted();
}

bool isIconFileName(const QString& name)
{
    return name == QLatin1String("Icon?") || name == QLatin1String("Icon\r");
}

bool isDSStoreFileName(const QString& name)
{
    return name == QLatin1String(".DS_Store");
}
