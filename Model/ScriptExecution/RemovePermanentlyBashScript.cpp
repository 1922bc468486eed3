/*
 * Builds the bash text that deletes a list of paths as root, and decides beforehand whether the
 * list may be used at all. The text unlocks parent folders first, because an immutable folder
 * refuses the removal of its entries, then unlocks and removes each path. A failing command only
 * sets the shell variable "failed", so the remaining paths still get their turn.
 */
#include "Model/ScriptExecution/RemovePermanentlyBashScript.h"

#include "Core/PathsGenerator.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellURLInfo.h"

#include <QFileInfo>
#include <QSet>

#include <cerrno>

namespace {

QString flagLines(const ShellURLInfo& info)
{
    // The double quotes belong to these templates, since shellPath() is escaped but not quoted.
    QString lines;
    if (info.isSystemImmutable())
        lines += QStringLiteral("chflags -h -- noschg \"%1\" || failed=1\n").arg(info.shellPath());
    if (info.isUserImmutable())
        lines += QStringLiteral("chflags -h -- nouchg \"%1\" || failed=1\n").arg(info.shellPath());
    return lines;
}

// The paths each once, in the order first met.
QStringList unique(const QStringList& paths)
{
    QStringList result = paths;
    result.removeDuplicates();
    return result;
}

} // namespace

RemovePermanentlyBashScript::RemovePermanentlyBashScript(QStringList paths)
    : m_paths(unique(paths))
{
}

bool RemovePermanentlyBashScript::isProtectedPath(const QString& path)
{
    // These lie two levels deep, so the last-slash test below misses them: in "/private/var" the
    // last "/" is at index 8, while in "/Users" it is at 0.
    static const QSet<QString> systemFolders = { QStringLiteral("/private/var"), QStringLiteral("/private/tmp"),
        QStringLiteral("/private/etc"), QStringLiteral("/System/Library") };
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    return path == QLatin1String("/") || path.lastIndexOf(QLatin1Char('/')) == 0 || path == home
        || systemFolders.contains(path);
}

QString RemovePermanentlyBashScript::buildScript()
{
    QString text;
    QStringList parents;
    for (const QString& path : m_paths)
        parents << QFileInfo(path).path();
    // Siblings share a parent, so its flags are cleared once however many of its entries are
    // listed.
    for (const QString& parent : unique(parents)) {
        const ShellURLInfo info(parent);
        if (info.isExist())
            text += flagLines(info);
    }
    for (const QString& path : m_paths) {
        const ShellURLInfo info(path);
        if (!info.isExist())
            continue;
        text += flagLines(info);
        text += QStringLiteral("rm -rf -- \"%1\" || failed=1\n").arg(info.shellPath());
    }
    // The test comes last so that its status becomes the script's: 0 while "failed" is empty, 1
    // after any failed line.
    if (!text.isEmpty())
        text += QStringLiteral("[[ -z \"$failed\" ]]\n");
    return text;
}

std::optional<Platform::Error> RemovePermanentlyBashScript::scriptRefusal() const
{
    // Checked first, so that the exact comparisons of isProtectedPath see absolute paths without a
    // trailing "/" or a ".." component.
    if (auto refusal = ShellPath::refusalForPaths(m_paths))
        return refusal;
    for (const QString& path : m_paths) {
        if (isProtectedPath(path))
            return Platform::Error::posix(EPERM, path);
    }
    return std::nullopt;
}

std::shared_ptr<RemovePermanentlyBashScript> makeRemovePermanentlyBashScript(const QStringList& paths)
{
    return std::make_shared<RemovePermanentlyBashScript>(paths);
}
