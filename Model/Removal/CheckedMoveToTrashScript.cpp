#include "Model/Removal/CheckedMoveToTrashScript.h"

#include "Model/Removal/EntryIdentityGuard.h"
#include "Model/ScriptExecution/ShellPath.h"

CheckedMoveToTrashScript::CheckedMoveToTrashScript(QList<Entry> entries, QString movesFile)
    : MoveToTrashUsingShellBashScript(pathsOf(entries))
    , m_entries(std::move(entries))
    , m_movesFile(std::move(movesFile))
{
}

std::shared_ptr<CheckedMoveToTrashScript> CheckedMoveToTrashScript::make(QList<Entry> entries, QString movesFile)
{
    return std::make_shared<CheckedMoveToTrashScript>(std::move(entries), std::move(movesFile));
}

QStringList CheckedMoveToTrashScript::pathsOf(const QList<Entry>& entries)
{
    QStringList paths;
    for (const Entry& entry : entries)
        paths.append(entry.path);
    return paths;
}

QString CheckedMoveToTrashScript::buildScript()
{
    // movetotrash leaves the name it chose in "new" and its outcome in
    // "failed", both cleared before each path.
    QString text = contents() + QLatin1Char('\n') + EntryIdentityGuard::functionText() + QLatin1Char('\n');
    const QString moves = ShellPath(m_movesFile).quoted();
    for (const Entry& entry : m_entries) {
        const QString path = ShellPath(entry.path).quoted();
        text
            += QStringLiteral("\nif %1; then\n"
                              "    new= failed=\n"
                              "    if movetotrash %2; then printf '%s\\0%s\\0' %2 \"$new\" >> %3; else notmoved=1; fi\n"
                              "else\n"
                              "    notmoved=1\n"
                              "fi")
                   .arg(EntryIdentityGuard::call(entry.path, entry.identity), path, moves);
    }
    text += QStringLiteral("\n[[ -z \"$notmoved\" ]]\n");
    return text;
}
