#include "Model/Removal/CheckedRemovePermanentlyScript.h"

#include "Model/Removal/EntryIdentityGuard.h"
#include "Model/ScriptExecution/RemovePermanentlyBashScript.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellURLInfo.h"

#include <QFileInfo>
#include <QStringList>

#include <cerrno>

namespace {

// The chflags lines for the flags the entry has: clearing them, or setting
// them again.
QString flagLines(const ShellURLInfo& info, bool set)
{
    const QString path = ShellPath(info.path()).quoted();
    QString lines;
    if (info.isSystemImmutable())
        lines += QStringLiteral("    chflags -h -- %1 %2 || failed=1\n").arg(set ? "schg" : "noschg", path);
    if (info.isUserImmutable())
        lines += QStringLiteral("    chflags -h -- %1 %2 || failed=1\n").arg(set ? "uchg" : "nouchg", path);
    return lines;
}

} // namespace

CheckedRemovePermanentlyScript::CheckedRemovePermanentlyScript(QList<Entry> entries)
    : m_entries(std::move(entries))
{
}

std::shared_ptr<CheckedRemovePermanentlyScript> CheckedRemovePermanentlyScript::make(QList<Entry> entries)
{
    return std::make_shared<CheckedRemovePermanentlyScript>(std::move(entries));
}

QString CheckedRemovePermanentlyScript::buildScript()
{
    QString text = EntryIdentityGuard::functionText() + QLatin1Char('\n');
    for (const Entry& entry : m_entries) {
        const ShellURLInfo info(entry.path);
        if (!info.isExist())
            continue;
        const ShellURLInfo parent(QFileInfo(entry.path).path());
        text += QStringLiteral("if %1; then\n").arg(EntryIdentityGuard::call(entry.path, entry.identity));
        text += flagLines(parent, false) + flagLines(info, false);
        // On one device, as the program's own removal walks.
        text += QStringLiteral("    rm -rf --one-file-system -- %1 || failed=1\n").arg(ShellPath(entry.path).quoted());
        text += flagLines(parent, true);
        text += QStringLiteral("else\n    failed=1\nfi\n");
    }
    text += QStringLiteral("[[ -z \"$failed\" ]]\n");
    return text;
}

std::optional<Platform::Error> CheckedRemovePermanentlyScript::scriptRefusal() const
{
    QStringList paths;
    for (const Entry& entry : m_entries)
        paths.append(entry.path);
    if (auto refusal = ShellPath::refusalForPaths(paths))
        return refusal;
    for (const QString& path : paths) {
        if (RemovePermanentlyBashScript::isProtectedPath(path))
            return Platform::Error::posix(EPERM, path);
    }
    return std::nullopt;
}
