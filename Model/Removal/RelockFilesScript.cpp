/*
 * Builds shell text that sets immutable flags again: the guard's function first, then one guarded
 * block for each entry that had such a flag, then a closing test. An entry with both flags gets
 * two chflags lines in one block.
 */
#include "Model/Removal/RelockFilesScript.h"

#include "Model/Removal/EntryIdentityGuard.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Platform/Foundation/FileFlags.h"

#include <QStringList>

RelockFilesScript::RelockFilesScript(QList<Entry> entries)
    : m_entries(std::move(entries))
{
}

QString RelockFilesScript::buildScript()
{
    QString text = EntryIdentityGuard::functionText() + QLatin1Char('\n');
    for (const Entry& entry : m_entries) {
        QString lines;
        if (entry.flags & Platform::FileFlags::SystemImmutable)
            lines += QStringLiteral("        chflags -h -- schg %1 || failed=1\n");
        if (entry.flags & Platform::FileFlags::UserImmutable)
            lines += QStringLiteral("        chflags -h -- uchg %1 || failed=1\n");
        if (lines.isEmpty())
            continue;
        // An item no longer at its place (in the Trash, say) is left as it
        // is: that is no failure.
        text += EntryIdentityGuard::block(
            entry.path, entry.identity, [&](const QString& name) { return lines.arg(name); }, QStringLiteral(":"));
    }
    // A failed chflags only sets the variable, so the entries after it still get their flags; this
    // last test then gives the script a failing exit status.
    text += QStringLiteral("[[ -z \"$failed\" ]]\n");
    return text;
}

std::optional<Platform::Error> RelockFilesScript::scriptRefusal() const
{
    // The path of every entry is checked, even of one with neither flag, which adds no block.
    QStringList paths;
    for (const Entry& entry : m_entries)
        paths.append(entry.path);
    return ShellPath::refusalForPaths(paths);
}
