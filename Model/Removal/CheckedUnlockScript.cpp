/*
 * Builds one shell script that clears the immutable flags of the given entries, each inside a
 * guard block that ties the commands to the identity noted for its path. The blocks share the
 * shell variable "failed", which decides the result at the end.
 */
#include "Model/Removal/CheckedUnlockScript.h"

#include "Model/Removal/EntryIdentityGuard.h"

// The base class is initialized first, so pathsOf reads the entries before they are moved from.
CheckedUnlockScript::CheckedUnlockScript(QList<Entry> entries)
    : UnlockSystemLockedFilesScript(EntryIdentityGuard::pathsOf(entries))
    , m_entries(std::move(entries))
{
}

QString CheckedUnlockScript::buildScript()
{
    if (m_entries.isEmpty())
        return QString();
    QString text = EntryIdentityGuard::functionText() + QLatin1Char('\n');
    for (const Entry& entry : m_entries) {
        text += EntryIdentityGuard::block(
            entry.path, entry.identity,
            [](const QString& name) {
                // A file that gained other names (hard links) since is left
                // locked: the lock is theirs too.
                return QStringLiteral("        if soleentry %1; then\n"
                                      "        chflags -h -- noschg %1 || failed=1\n"
                                      "        chflags -h -- nouchg %1 || failed=1\n"
                                      "        fi\n")
                    .arg(name);
            },
            QStringLiteral("failed=1"));
    }
    // This last test gives the exit status: non-zero once any block has set failed=1.
    return text + QStringLiteral("[[ -z \"$failed\" ]]\n");
}
