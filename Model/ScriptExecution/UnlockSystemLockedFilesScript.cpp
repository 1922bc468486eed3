/*
 * Writes a script that clears both immutable flags on a whole list of paths, one chflags command
 * per flag. Both commands run even if the first fails; the closing test reports any failure as the
 * exit status.
 */
#include "Model/ScriptExecution/UnlockSystemLockedFilesScript.h"

#include "Model/ScriptExecution/ShellPath.h"

UnlockSystemLockedFilesScript::UnlockSystemLockedFilesScript(QStringList paths)
    : m_paths(std::move(paths))
{
}

QString UnlockSystemLockedFilesScript::buildScript()
{
    if (m_paths.isEmpty())
        return QString();
    QString operands;
    // The trailing space separates the operands from each other and from "||": two paths give "/a"
    // "/b" || failed=1.
    for (const QString& path : m_paths)
        operands += ShellPath(path).quoted() + QLatin1Char(' ');
    return QStringLiteral("sudo chflags -h -- noschg ") + operands + QStringLiteral("|| failed=1\n")
        + QStringLiteral("sudo chflags -h -- nouchg ") + operands + QStringLiteral("|| failed=1\n")
        + QStringLiteral("[[ -z \"$failed\" ]]");
}

std::optional<Platform::Error> UnlockSystemLockedFilesScript::scriptRefusal() const
{
    return ShellPath::refusalForPaths(m_paths);
}

std::shared_ptr<UnlockSystemLockedFilesScript> makeUnlockSystemLockedFilesScript(const QStringList& paths)
{
    return std::make_shared<UnlockSystemLockedFilesScript>(paths);
}
