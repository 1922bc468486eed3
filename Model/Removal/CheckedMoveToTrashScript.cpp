#include "Model/Removal/CheckedMoveToTrashScript.h"

#include "Model/Removal/EntryIdentityGuard.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellURLInfo.h"

#include <QFileInfo>

CheckedMoveToTrashScript::CheckedMoveToTrashScript(QList<Entry> entries, QString movesFile)
    : MoveToTrashUsingShellBashScript(EntryIdentityGuard::pathsOf(entries))
    , m_entries(std::move(entries))
    , m_movesFile(std::move(movesFile))
{
}

std::shared_ptr<CheckedMoveToTrashScript> CheckedMoveToTrashScript::make(QList<Entry> entries, QString movesFile)
{
    return std::make_shared<CheckedMoveToTrashScript>(std::move(entries), std::move(movesFile));
}

QString CheckedMoveToTrashScript::buildScript()
{
    // movetotrash leaves the name it chose in "new" and its outcome in
    // "failed", both cleared before each path.
    QString text = contents() + QLatin1Char('\n') + EntryIdentityGuard::functionText() + QLatin1Char('\n');
    const QString moves = ShellPath(m_movesFile).quoted();
    for (const Entry& entry : m_entries) {
        const QString path = ShellPath(entry.path).quoted();
        // A locked folder lets nothing out: its flags (read now) are
        // cleared for the move and set again after it, whatever the move
        // did.
        const ShellURLInfo parent(QFileInfo(entry.path).path());
        text += QLatin1Char('\n')
            + EntryIdentityGuard::block(
                entry.path, entry.identity,
                [&](const QString&) {
                    return QStringLiteral("        new= here=1\n") + parent.flagLines(QStringLiteral("."), false)
                        + QStringLiteral("        if [[ -z \"$failed\" ]] && movetotrash %1; then\n"
                                         "            printf '%s\\0%s\\0' %1 \"$new\" >> %2\n"
                                         "        fi\n")
                              .arg(path, moves)
                        + parent.flagLines(QStringLiteral("."), true);
                },
                QStringLiteral("notmoved=1"));
    }
    text += QStringLiteral("\n[[ -z \"$notmoved\" ]]\n");
    return text;
}
