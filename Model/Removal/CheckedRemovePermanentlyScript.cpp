#include "Model/Removal/CheckedRemovePermanentlyScript.h"

#include "Model/Removal/EntryIdentityGuard.h"
#include "Model/ScriptExecution/RemovePermanentlyBashScript.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellURLInfo.h"

#include <QFileInfo>
#include <QStringList>

#include <cerrno>

namespace {

// Deletes the entry (named relative to its folder), on one device as the
// program's own walk. An entry with immutable flags of its own loses them
// first and gets them back if anything of it stays (a locked file inside a
// folder keeps the folder). Flags belong to the file, not to its name: a
// file with other names (hard links) would lose its lock under those names
// too, so it is left locked and not removed.
QString removalLines(const ShellURLInfo& info, const Platform::FileReference::Identity& identity, const QString& name)
{
    const QString remove = QStringLiteral("        rm -rf --one-file-system -- %1 || failed=1\n").arg(name);
    const QString clear = info.flagLines(name, false);
    if (clear.isEmpty())
        return remove;
    const QString entry = QStringLiteral("%1 %2").arg(identity.device).arg(identity.inode);
    return QStringLiteral("        if soleentry %1; then\n").arg(name) + clear + remove
        + QStringLiteral("        if [[ \"$(stat -c '%d %i' -- %1 2>/dev/null)\" == \"%2\" ]]; then\n").arg(name, entry)
        + info.flagLines(name, true)
        + QStringLiteral("        fi\n"
                         "        else\n"
                         "            failed=1\n"
                         "        fi\n");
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
        text += EntryIdentityGuard::block(
            entry.path, entry.identity,
            [&](const QString& name) {
                return parent.flagLines(QStringLiteral("."), false) + removalLines(info, entry.identity, name)
                    + parent.flagLines(QStringLiteral("."), true)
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
