/*
 * Produces bash text that lets a script act on a path only while the entry there still has the
 * recorded device and inode. The functions from functionText must be defined in the script before
 * any text from call or block runs, since both use them by name. A block checks the path from
 * outside, enters the folder in a subshell, checks again there, and only then runs the caller's
 * commands.
 */
#include "Model/Removal/EntryIdentityGuard.h"

#include "Model/ScriptExecution/ShellPath.h"

#include <QStringList>

QString EntryIdentityGuard::functionText()
{
    // For "/a/b/c" the loop in unchanged tests "/a" and "/a/b" for links and stops when only "c"
    // is left. The last component may itself be a link: stat without -L reads the link's own
    // identity, which is then compared. The slashes put around the path let one pattern catch a
    // dot component at its start or end too.
    const QStringList lines = {
        QStringLiteral("function unchanged () {"),
        QStringLiteral("  local expected=\"$1 $2\" path=$3 rest prefix=\"\""),
        QStringLiteral("  [[ \"/$path/\" == */../* || \"/$path/\" == */./* ]] && return 1"),
        QStringLiteral("  rest=${path#/}"),
        QStringLiteral("  while [[ \"$rest\" == */* ]]; do"),
        QStringLiteral("    prefix=\"$prefix/${rest%%/*}\""),
        QStringLiteral("    rest=${rest#*/}"),
        QStringLiteral("    [[ -L \"$prefix\" ]] && return 1"),
        QStringLiteral("  done"),
        QStringLiteral("  [[ \"$(stat -c '%d %i' -- \"$path\" 2>/dev/null)\" == \"$expected\" ]]"),
        QStringLiteral("}"),
        QStringLiteral("function enterfolder () {"),
        QStringLiteral("  cd -P -- \"$3\" 2>/dev/null || return 1"),
        QStringLiteral("  [[ \"$(stat -c '%d %i' . 2>/dev/null)\" == \"$1 $2\" ]] || return 1"),
        QStringLiteral("  [[ \"$(stat -c '%d %i' -- \"./$6\" 2>/dev/null)\" == \"$4 $5\" ]]"),
        QStringLiteral("}"),
        QStringLiteral("function soleentry () {"),
        QStringLiteral("  [[ -d \"$1\" && ! -L \"$1\" ]] || [[ \"$(stat -c %h -- \"$1\" 2>/dev/null)\" == 1 ]]"),
        QStringLiteral("}"),
    };
    return lines.join(QLatin1Char('\n'));
}

QString EntryIdentityGuard::call(const QString& path, const Platform::FileReference::Identity& identity)
{
    // The path is filled in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("unchanged %1 %2 %3").arg(identity.device).arg(identity.inode).arg(ShellPath(path).quoted());
}

QString EntryIdentityGuard::block(const QString& path, const Platform::FileReference::Identity& identity,
    const Commands& commands, const QString& onFailure)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/opt/x" splits into "/opt" and "x"; for "/x" the part before the slash is empty, so the
    // root is named outright.
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    Platform::FileReference::Identity folderIdentity;
    // A path without a slash, one that ends in a slash and so has no name, or a folder that cannot
    // be examined leaves only the failure command.
    if (slash < 0 || slash == path.size() - 1 || !Platform::FileReference::identityAtPath(folder, &folderIdentity))
        return onFailure + QLatin1Char('\n');
    const QString name = path.mid(slash + 1);
    // One pass of substitution: a name may itself hold "%1".
    const QString enter = QStringLiteral("enterfolder %1 %2 %3 %4 %5 %6")
                              .arg(QString::number(folderIdentity.device), QString::number(folderIdentity.inode),
                                  ShellPath(folder).quoted(), QString::number(identity.device),
                                  QString::number(identity.inode), ShellPath(name).quoted());
    // The parentheses confine both the changed folder and "exit 1" to the subshell, so a failure
    // leads to onFailure and the script goes on. "failed" is cleared first because a subshell
    // inherits the outer value. The text from commands must end in a newline, since the final test
    // is appended directly to it. The "./" keeps a name that begins with "-" from being read as an
    // option.
    return QStringLiteral("if ") + call(path, identity) + QStringLiteral("; then\n    if ! (\n        ") + enter
        + QStringLiteral(" || exit 1\n        failed=\n") + commands(ShellPath(QStringLiteral("./") + name).quoted())
        + QStringLiteral("        [[ -z \"$failed\" ]]\n    ); then\n        ") + onFailure
        + QStringLiteral("\n    fi\nelse\n    ") + onFailure + QStringLiteral("\nfi\n");
}

QStringList EntryIdentityGuard::pathsOf(const QList<Entry>& entries)
{
    QStringList paths;
    for (const Entry& entry : entries)
        paths.append(entry.path);
    return paths;
}
