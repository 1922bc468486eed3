#include "Model/Removal/EntryIdentityGuard.h"

#include "Model/ScriptExecution/ShellPath.h"

#include <QStringList>

QString EntryIdentityGuard::functionText()
{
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
    };
    return lines.join(QLatin1Char('\n'));
}

QString EntryIdentityGuard::call(const QString& path, const Platform::FileReference::Identity& identity)
{
    return QStringLiteral("unchanged %1 %2 %3").arg(identity.device).arg(identity.inode).arg(ShellPath(path).quoted());
}
