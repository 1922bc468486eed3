/*
 * Answers questions about applications from three sources: the registry of LaunchServices, the
 * bundles on disk and the process entries under /proc. A lookup by identifier asks the registry
 * first and walks "/Applications" for login item helpers only when something is still unknown. The
 * list of running applications goes from a process to its executable, from there to the enclosing
 * bundle, and then to the bundle's identifier and name; a process that fails a step is left out.
 * Nothing is kept between calls.
 */
#include "Platform/Workspace/Workspace.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/LaunchServices/LaunchServices.h"
#include "Platform/Foundation/ProcessList.h"

#include <QDir>
#include <QFileInfo>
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
    // readlink writes no terminating zero, so the length it returns marks the end of the text.
    // Failure and an empty target both give a null string.
    const ssize_t length = readlink(link.constData(), buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return {};
    return QString::fromUtf8(buffer, int(length));
}

bool isOwnedByCurrentUser(const QString& procEntry)
{
    struct stat st { };
    // The owner of a process's folder in /proc is normally the user it runs as. A process that
    // ended since the listing makes stat fail and counts as not owned.
    if (stat(procEntry.toLocal8Bit().constData(), &st) != 0)
        return false;
    return st.st_uid == getuid();
}

} // namespace

QString Workspace::absolutePathForAppBundleWithIdentifier(const QString& bundleIdentifier)
{
    // The list holds one entry for each identifier asked, found or not, so there is a first one to
    // take here.
    return absolutePathsForAppBundlesWithIdentifiers({ bundleIdentifier }).constFirst();
}

QStringList Workspace::absolutePathsForAppBundlesWithIdentifiers(const QStringList& bundleIdentifiers)
{
    // Starts with a null string for each identifier, so one that is never found keeps its place in
    // the answer with a null path.
    QStringList paths(bundleIdentifiers.size());
    QList<qsizetype> unregistered;
    for (qsizetype index = 0; index < bundleIdentifiers.size(); ++index) {
        const QString& identifier = bundleIdentifiers[index];
        // An empty identifier must not reach the walk, where it would match a helper that names no
        // identifier.
        if (identifier.isEmpty())
            continue;
        paths[index] = LaunchServices::shared().absolutePathForAppBundleWithIdentifier(identifier);
        if (paths[index].isNull())
            unregistered.append(index);
    }
    if (unregistered.isEmpty())
        return paths;
    // The registry does not look into applications; their helpers are asked
    // of the applications themselves, at the time of the request, in one
    // walk for all the identifiers it does not know.
    DirectoryEnumerator walk(QStringLiteral("/Applications"), DirectoryEnumerator::SkipsPackageDescendants);
    // The walk ends as soon as the last open identifier is found, so the whole folder is read only
    // when one stays unknown.
    while (!unregistered.isEmpty()) {
        const auto entry = walk.nextObject();
        if (!entry)
            break;
        if (!entry->isPackage || !entry->name.endsWith(QLatin1String(".app")))
            continue;
        const QString folder = entry->path + QStringLiteral("/Contents/Library/LoginItems");
        for (const QString& name : FileManager::defaultManager().contentsOfDirectoryAtPath(folder)) {
            const auto helper = Bundle::bundleWithPath(folder + QLatin1Char('/') + name);
            if (!helper)
                continue;
            const QString helperIdentifier = helper->bundleIdentifier();
            // One helper settles each open index with its identifier, so an identifier asked twice
            // gets both its places filled. A settled index leaves the list, so the first helper
            // found wins over later ones.
            unregistered.removeIf([&](qsizetype index) {
                if (helperIdentifier.compare(bundleIdentifiers[index], Qt::CaseInsensitive) != 0)
                    return false;
                paths[index] = helper->bundlePath();
                return true;
            });
        }
    }
    return paths;
}

QString Workspace::applicationBundlePathForExecutable(const QString& executablePath)
{
    if (!executablePath.startsWith(QLatin1Char('/')))
        return {};
    const QStringList parts = executablePath.split(QLatin1Char('/'));
    // "", ..., "Name.app", "Contents", "MacOS", "<executable>"
    const qsizetype count = parts.size();
    // Five parts are the least that fit, as in "/Name.app/Contents/MacOS/x" with its empty first
    // part. The test for an empty last part refuses a path that ends in a slash.
    if (count < 5 || parts[count - 1].isEmpty() || parts[count - 2] != QLatin1String("MacOS")
        || parts[count - 3] != QLatin1String("Contents") || !parts[count - 4].endsWith(QLatin1String(".app"))
        || parts[count - 4] == QLatin1String(".app"))
        return {};
    // Drops the last three parts: "/Applications/Name.app/Contents/MacOS/x" has six, and the first
    // three join to "/Applications/Name.app".
    return parts.mid(0, count - 3).join(QLatin1Char('/'));
}

QString Workspace::localizedNameOfApplication(const QString& bundlePath)
{
    if (const auto bundle = Bundle::bundleWithPath(bundlePath)) {
        for (const char* key : { "CFBundleDisplayName", "CFBundleName" }) {
            const QVariant value = bundle->objectForInfoDictionaryKey(QString::fromLatin1(key));
            // A value that is empty or no string counts as missing, so the next key is tried and
            // then the file name.
            if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
                return value.toString();
        }
    }
    QString name = QFileInfo(bundlePath).fileName();
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return name;
}

QList<RunningApplication> Workspace::runningApplications()
{
    QList<RunningApplication> result;
    // Bundle path → identifier and name, read once per call.
    QHash<QString, std::pair<QString, QString>> bundles;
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
        auto known = bundles.constFind(bundlePath);
        // Several processes may run from one bundle; the first one reads its identifier and name,
        // and the others take them from here.
        if (known == bundles.constEnd()) {
            known = bundles.insert(
                bundlePath, { Bundle(bundlePath).bundleIdentifier(), localizedNameOfApplication(bundlePath) });
        }
        // The process may have ended since the folder was listed; without a record there is no
        // start time to tell it from a later process with the same pid.
        const auto record = ProcessList::recordOfProcess(pid_t(pid));
        if (!record || record->isZombie())
            continue;
        result.append(RunningApplication {
            pid_t(pid), known.value().first, bundlePath, executable, known.value().second, record->startTime });
    }
    // The folder's entries come in the order of their names, where "10" stands before "9", so the
    // pids are sorted as numbers.
    std::sort(result.begin(), result.end(),
        [](const RunningApplication& a, const RunningApplication& b) { return a.pid < b.pid; });
    return result;
}

} // namespace Platform
