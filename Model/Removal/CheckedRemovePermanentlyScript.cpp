#include "Model/Removal/CheckedRemovePermanentlyScript.h"

#include "Model/Removal/EntryIdentityGuard.h"
#include "Model/ScriptExecution/RemovePermanentlyBashScript.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellURLInfo.h"

#include <QFileInfo>
#include <QStringList>

#include <cerrno>

namespace {

// The chflags lines for the flags the entry has (read when the script is
// built), on the target named: clearing them, or setting them again.
QString flagLines(const ShellURLInfo& info, const QString& target, bool set)
{
    QString lines;
    if (info.isSystemImmutable())
        lines += QStringLiteral("        chflags -h -- %1 %2 || failed=1\n").arg(set ? "schg" : "noschg", target);
    if (info.isUserImmutable())
        lines += QStringLiteral("        chflags -h -- %1 %2 || failed=1\n").arg(set ? "uchg" : "nouchg", target);
    return lines;
}

} // namespace

CheckedRemovePermanentlyScript::CheckedRemovePermanentlyScript(QList<Entry> entries, QString removedFile)
    : m_entries(std::move(entries))
    , m_removedFile(std::move(removedFile))
{
}

std::shared_ptr<CheckedRemovePermanentlyScript> CheckedRemovePermanentlyScript::make(
    QList<Entry> entries, QString removedFile)
{
    return std::make_shared<CheckedRemovePermanentlyScript>(std::move(entries), std::move(removedFile));
}

QString CheckedRemovePermanentlyScript::buildScript()
{
    QString text = EntryIdentityGuard::functionText() + QLatin1Char('\n');
    const QString removed = m_removedFile.isEmpty() ? QString() : ShellPath(m_removedFile).quoted();
    for (const Entry& entry : m_entries) {
        const ShellURLInfo info(entry.path);
        if (!info.isExist())
            continue;
        const ShellURLInfo parent(QFileInfo(entry.path).path());
        // On one device, as the program's own removal walks.
        text += EntryIdentityGuard::block(
            entry.path, entry.identity,
            [&](const QString& name) {
                return flagLines(parent, QStringLiteral("."), false) + flagLines(info, name, false)
                    + QStringLiteral("        rm -rf --one-file-system -- %1 || failed=1\n").arg(name)
                    + flagLines(parent, QStringLiteral("."), true)
                    // Gone from the folder checked: the program's look at
                    // the path afterwards may meet a link put on its way.
                    + (removed.isEmpty() ? QString()
                                         : QStringLiteral("        [[ -e %1 || -L %1 ]] || printf '%s\\0' %2 >> %3\n")
                                               .arg(name, ShellPath(entry.path).quoted(), removed));
            },
            QStringLiteral("failed=1"));
    }
    text += QStringLiteral("[[ -z \"$failed\" ]]\n");
    return text;
}

std::optional<Platform::Error> CheckedRemovePermanentlyScript::scriptRefusal() const
{
    const QStringList paths = EntryIdentityGuard::pathsOf(m_entries);
    if (auto refusal = ShellPath::refusalForPaths(paths))
        return refusal;
    for (const QString& path : paths) {
        if (RemovePermanentlyBashScript::isProtectedPath(path))
            return Platform::Error::posix(EPERM, path);
    }
    return std::nullopt;
}
