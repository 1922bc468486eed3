#include "Platform/Workspace/Workspace.h"

#include "Platform/Foundation/Bundle.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QString readExecutableLink(const QString& procEntry)
{
    char buffer[PATH_MAX] = {};
    const QByteArray link = (procEntry + QStringLiteral("/exe")).toLocal8Bit();
    const ssize_t length = readlink(link.constData(), buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return {};
    return QString::fromUtf8(buffer, int(length));
}

bool isOwnedByCurrentUser(const QString& procEntry)
{
    struct stat st { };
    if (stat(procEntry.toLocal8Bit().constData(), &st) != 0)
        return false;
    return st.st_uid == getuid();
}

} // namespace

QString Workspace::applicationBundlePathForExecutable(const QString& executablePath)
{
    if (!executablePath.startsWith(QLatin1Char('/')))
        return {};
    const QStringList parts = executablePath.split(QLatin1Char('/'));
    // "", ..., "Name.app", "Contents", "MacOS", "<executable>"
    const qsizetype count = parts.size();
    if (count < 5 || parts[count - 1].isEmpty() || parts[count - 2] != QLatin1String("MacOS")
        || parts[count - 3] != QLatin1String("Contents") || !parts[count - 4].endsWith(QLatin1String(".app"))
        || parts[count - 4] == QLatin1String(".app"))
        return {};
    return parts.mid(0, count - 3).join(QLatin1Char('/'));
}

QList<RunningApplication> Workspace::runningApplications()
{
    QList<RunningApplication> result;
    QHash<QString, QString> identifiers; // bundle path → identifier, read once per call
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const long pid = entry.toLong(&isNumber);
        if (!isNumber || pid <= 0)
            continue;
        const QString procEntry = QStringLiteral("/proc/") + entry;
        if (!isOwnedByCurrentUser(procEntry))
            continue;
        const QString executable = readExecutableLink(procEntry);
        // A replaced or removed executable is shown with this mark; its
        // bundle is no longer what is running.
        if (executable.isEmpty() || executable.endsWith(QLatin1String(" (deleted)")))
            continue;
        const QString bundlePath = applicationBundlePathForExecutable(executable);
        if (bundlePath.isNull())
            continue;
        auto known = identifiers.constFind(bundlePath);
        if (known == identifiers.constEnd())
            known = identifiers.insert(bundlePath, Bundle(bundlePath).bundleIdentifier());
        result.append(RunningApplication { pid_t(pid), known.value(), bundlePath, executable });
    }
    std::sort(result.begin(), result.end(),
        [](const RunningApplication& a, const RunningApplication& b) { return a.pid < b.pid; });
    return result;
}

} // namespace Platform
