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
        const QString path = ShellPath(entry.path).quoted();
        QString lines;
        if (entry.flags & Platform::FileFlags::SystemImmutable)
            lines += QStringLiteral("    chflags -h -- schg %1 || failed=1\n").arg(path);
        if (entry.flags & Platform::FileFlags::UserImmutable)
            lines += QStringLiteral("    chflags -h -- uchg %1 || failed=1\n").arg(path);
        if (lines.isEmpty())
            continue;
        text += QStringLiteral("if %1; then\n").arg(EntryIdentityGuard::call(entry.path, entry.identity)) + lines
            + QStringLiteral("fi\n");
    }
    text += QStringLiteral("[[ -z \"$failed\" ]]\n");
    return text;
}

std::optional<Platform::Error> RelockFilesScript::scriptRefusal() const
{
    QStringList paths;
    for (const Entry& entry : m_entries)
        paths.append(entry.path);
    return ShellPath::refusalForPaths(paths);
}
